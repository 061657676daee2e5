#!/usr/bin/env python3
"""Reads an exported class table back as an independent reader would and prints what it found as JSON.

read_table.py xlsx FILE: the first sheet's name, frozen pane, column widths, and every cell's value, type (a duration
in seconds), number format, fill, boldness and note. read_table.py csv FILE: the byte-order mark, the line ends, and
the fields, split at DELIMITER (read_table.py csv FILE [DELIMITER], ";" unless given).
"""
import csv
import datetime
import io
import json
import sys


def read_xlsx(path):
    import openpyxl

    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    rows = []
    for row in sheet.iter_rows():
        cells = []
        for cell in row:
            value = cell.value
            kind = "empty"
            if isinstance(value, bool):
                kind = "bool"
            elif isinstance(value, (int, float)):
                kind = "number"
            elif isinstance(value, datetime.datetime):
                kind = "date"
                value = value.isoformat()
            elif isinstance(value, datetime.timedelta):
                kind = "duration"
                value = value.total_seconds()
            elif isinstance(value, str):
                kind = "text"
            fill = None
            if cell.fill is not None and cell.fill.fill_type == "solid":
                fill = str(cell.fill.fgColor.rgb)[-6:].upper()
            cells.append({
                "value": value,
                "type": kind,
                "format": cell.number_format,
                "fill": fill,
                "bold": bool(cell.font and cell.font.b),
                "comment": cell.comment.text if cell.comment else None,
            })
        rows.append(cells)
    widths = {key: dim.width for key, dim in sheet.column_dimensions.items()}
    return {
        "sheets": book.sheetnames,
        "title": book.properties.title,
        "frozen": sheet.freeze_panes,
        "widths": widths,
        "rows": rows,
    }


def read_csv(path, delimiter):
    with open(path, "rb") as f:
        raw = f.read()
    bom = raw.startswith(b"\xef\xbb\xbf")
    text = raw.decode("utf-8-sig")
    lines = text.count("\n")
    crlf = text.count("\r\n")
    fields = list(csv.reader(io.StringIO(text, newline=""), delimiter=delimiter))
    return {"bom": bom, "lines": lines, "crlf": crlf, "rows": fields}


if __name__ == "__main__":
    kind, path = sys.argv[1], sys.argv[2]
    result = read_xlsx(path) if kind == "xlsx" else read_csv(path, sys.argv[3] if len(sys.argv) > 3 else ";")
    json.dump(result, sys.stdout, ensure_ascii=False)
