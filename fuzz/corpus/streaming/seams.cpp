/* a comment
 * over lines */ int x = 1; // note
char* s = "a \" b\\"; c = '"';
auto r = R"sql(SELECT "x" /* no */)sql";
	  
-- not sql here
"open
s