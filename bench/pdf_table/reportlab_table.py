"""The same 200-page table document in reportlab (platypus LongTable, repeatRows=1).

Called by bench_pdf_table with: output path, page count, fonts folder.
Prints "wall-seconds cpu-seconds bytes" on one line.
Needs Debian's python3-reportlab, run by /usr/bin/python3 (apt-get install python3-reportlab).
"""
import os
import sys
import time

from reportlab.lib import colors
from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas
from reportlab.platypus import LongTable, SimpleDocTemplate, TableStyle

ROWS_PER_PAGE = 25


def cells(i):
    # Keep in step with bench_pdf_table.cpp.
    return [str(i + 1), "Elev Școlărescu %d" % (i + 1), "%013d" % (5010101000000 + i * 7919),
            "a %s-a %s" % ("IX" if i % 2 else "X", "ABCD"[i % 4]), "%02d.%02d.2026" % (1 + i % 28, 1 + i % 12),
            str(5 + i % 6), str(i % 9), "Țară, județ, oraș"]


class NumberedCanvas(canvas.Canvas):
    """reportlab's usual way to print "page n of N": keep every page, number them at the end."""

    def __init__(self, *args, **kwargs):
        canvas.Canvas.__init__(self, *args, **kwargs)
        self._saved = []

    def showPage(self):
        self._saved.append(dict(self.__dict__))
        self._startPage()

    def save(self):
        count = len(self._saved)
        for state in self._saved:
            self.__dict__.update(state)
            self.setFont("Roboto", 8)
            self.setFillColor(colors.HexColor("#9E9E9E"))
            self.drawRightString(A4[0] - 36, 36, "Pagina %d / %d" % (self._pageNumber, count))
            canvas.Canvas.showPage(self)
        canvas.Canvas.save(self)


def main():
    out, pages, fonts = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    start = time.perf_counter()
    cpu = time.process_time()
    pdfmetrics.registerFont(TTFont("Roboto", os.path.join(fonts, "Roboto.ttf")))
    pdfmetrics.registerFont(TTFont("Roboto-Bold", os.path.join(fonts, "Roboto-Bold.ttf")))
    data = [["Nr.", "Nume și prenume", "CNP", "Clasa", "Data", "Nota", "Absențe", "Localitate"]]
    data += [cells(i) for i in range(pages * ROWS_PER_PAGE)]
    widths = [34, 114, 80, 50, 58, 34, 44, None]
    table = LongTable(data, colWidths=widths, rowHeights=28.4, repeatRows=1)
    table.setStyle(TableStyle([
        ("FONT", (0, 0), (-1, -1), "Roboto", 9),
        ("FONT", (0, 0), (-1, 0), "Roboto-Bold", 9),
        ("TEXTCOLOR", (0, 0), (-1, 0), colors.white),
        ("BACKGROUND", (0, 0), (-1, 0), colors.HexColor("#0D47A1")),
        ("ROWBACKGROUNDS", (0, 1), (-1, -1), [colors.white, colors.HexColor("#FAFAFA")]),
        ("GRID", (0, 0), (-1, -1), 0.5, colors.HexColor("#E0E0E0")),
        ("VALIGN", (0, 0), (-1, -1), "TOP"),
    ]))
    doc = SimpleDocTemplate(out, pagesize=A4, leftMargin=36, rightMargin=36, topMargin=36, bottomMargin=54,
                            title="Tabel", author="bench")
    doc.build([table], canvasmaker=NumberedCanvas)
    print("%.4f %.4f %d" % (time.perf_counter() - start, time.process_time() - cpu, os.path.getsize(out)))


if __name__ == "__main__":
    main()
