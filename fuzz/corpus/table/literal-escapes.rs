c = '\//';
x = 1;
x = 1;
x = 1;
x = 1;
x = 1;
x = 1;
x = 1;
x = 1;
x = 1;
x = 1;
let d = b'\''; // e
fn f<'a>(x: &'a str) {} // g
let h = '\u{2F}'; /* '\/* */ */
let i = r#"'\//"#; // j
”