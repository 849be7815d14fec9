// counts: 7/3 7/5 5/5 blank 1 total 11
/* Outer /* nested */
   still a comment */
fn lexer<'a>(src: &'a str) -> Vec<&'a str> {
    let raw = r#"a "quoted" // text"#; // raw string
    let ch = '"';
    let s = "line one
// line two of the string";
    src.split(' ').collect() /* c */
}

