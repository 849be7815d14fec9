// expected: total 45 blank 9 | method 0 code 30 comment 6 | method 1 code 30 comment 9 | method 2 code 27 comment 9
package org.example.report;

import java.util.List;

/**
 * Renders a report as HTML and as SQL, both kept as text blocks, so
 * that their quotes and markers need no escapes.
 */
public final class Report {

    private static final String QUOTES = "\"\"\""; // three quotes
    private static final char QUOTE = '"';

    private static final String PAGE = """
        <html>
          <!-- "/*" and "//" are text here -->
          <body class="report">

            <p>Say "hi" to %s</p>
          </body>
        </html>
        """;

    private static final String QUERY = """
        SELECT name, "total" -- a quoted column
        FROM accounts /* every one */
        WHERE note <> '\""" is not the end'
        """; // the end of the query

    private Report() {
    }

    /* Fills the page in. */
    static String page(String name) {
        return PAGE.formatted(name); // one argument
    }

    static String joined(List<String> lines) {
        String separator = """
            , \
            """;
        return String.join(separator, lines);
    }
}
h