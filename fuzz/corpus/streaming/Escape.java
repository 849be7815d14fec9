String s = "say \"hi\"";  // Java
char c = '\"';
/** doc */ int x;
