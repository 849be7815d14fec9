-- header
select 1; -- trailing
/* block
-- inside
c */ d
select /* a */ 1
  /* a */--b
x */
