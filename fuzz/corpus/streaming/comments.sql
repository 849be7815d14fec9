-- a line comment
select 1; /* opens
   -- inside
*/ -- after
/* a */select 2;
*/
