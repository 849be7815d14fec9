-- counts: 7/3 7/4 6/4 blank 1 total 11
/* Accounts of the shop.
   /* nested */ still comment */
CREATE TABLE account (
    id INTEGER PRIMARY KEY, -- the key
    "select" TEXT, note TEXT DEFAULT 'it''s -- fine'
);

CREATE FUNCTION f() RETURNS int AS $body$
    SELECT 1; -- inside the body
$body$ LANGUAGE sql;
