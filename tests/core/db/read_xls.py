"""Prints every sheet and cell of an .xls workbook as read by xlrd, one line each:

    S <tab> name as UTF-8 hex <tab> rows <tab> columns
    C <tab> row <tab> column <tab> T <tab> text as UTF-8 hex
    C <tab> row <tab> column <tab> N <tab> number (repr)

Empty cells are left out. Exits with 77 when xlrd is missing, so the caller can skip.
"""
import sys

try:
    import xlrd
except ImportError:
    sys.exit(77)


def main(path):
    book = xlrd.open_workbook(path)
    out = []
    for sheet in book.sheets():
        out.append("S\t%s\t%d\t%d" % (sheet.name.encode("utf-8").hex(), sheet.nrows, sheet.ncols))
        for row in range(sheet.nrows):
            for column in range(sheet.ncols):
                cell = sheet.cell(row, column)
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    value = "T\t" + cell.value.encode("utf-8", "surrogatepass").hex()
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    value = "N\t" + repr(cell.value)
                else:
                    value = "?\t%d" % cell.ctype
                out.append("C\t%d\t%d\t%s" % (row, column, value))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
