# The Python peers of bench_xlsx: same rows, same cell types. Prints the seconds taken,
# without the interpreter's start-up.
import sys
import time

ROWS, COLS = 20000, 12


def row(r):
    return [r, "Nume%d" % r, "Prenume %d" % (r % 97), "%013d" % (5010101000000 + r), "IX-%d" % (r % 8),
            (r % 10) + 0.25, (r % 9) + 0.5, (r % 7) + 0.75, r * 1.5, r % 30, r % 365, "observație %d" % (r % 13)]


def write(path):
    import xlsxwriter
    start = time.perf_counter()
    book = xlsxwriter.Workbook(path)
    sheet = book.add_worksheet("Date")
    for r in range(ROWS):
        values = row(r)
        for c in range(COLS):
            v = values[c]
            if isinstance(v, str):
                sheet.write_string(r, c, v)
            else:
                sheet.write_number(r, c, v)
    book.close()
    return time.perf_counter() - start


def read(path):
    import openpyxl
    start = time.perf_counter()
    book = openpyxl.load_workbook(path, read_only=True, data_only=True)
    cells = 0
    for values in book.worksheets[0].iter_rows(values_only=True):
        cells += sum(1 for v in values if v is not None)
    book.close()
    seconds = time.perf_counter() - start
    assert cells == ROWS * COLS, cells
    return seconds


if __name__ == "__main__":
    print("%.4f" % (write(sys.argv[2]) if sys.argv[1] == "write" else read(sys.argv[2])))
