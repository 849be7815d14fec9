std::string r = R"x(a " // b /* c)x";
auto t = u8R"(

  */ still raw )x
)";
s = "open
and on\
closed";
*/ x /*/ y
"
