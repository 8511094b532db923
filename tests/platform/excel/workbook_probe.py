"""Reads or makes workbooks with openpyxl, a reader independent of the client's own workbook code.

read <path> [sheet ...]   prints the sheet names and, for each named sheet, its cells, merges and
                          column widths as JSON
make <path>               writes a small workbook of two sheets (values, a formula, a merge, a width)
calc <path>               writes a workbook whose formula cell is listed in a calculation chain
results <path>            writes a workbook of three sheets as a spreadsheet program saves it: formulas with
                          their results on Calc, none on Plain, rows of fixed and of large height on Out,
                          defined names and an extension list, no calculation settings
summed <path>             writes a workbook whose sheet 汇总 sums 收缴!B5:B7 (1, 2, 3) and keeps the
                          result 6 beside the formula, as a spreadsheet program saves it
summed <path> <sheet> <range>
                          the same, its sheet 汇总 summing <range> of <sheet>, which is left for the
                          client to write (the kept result, 6, is then a stale one)
"""
import json
import sys
import zipfile

import openpyxl
from openpyxl.utils import get_column_letter


def edges(border):
    return [border.left.style, border.right.style, border.top.style, border.bottom.style]


def read(path, names):
    wb = openpyxl.load_workbook(path)
    out = {"sheets": wb.sheetnames, "active": wb.active.title}
    for name in names:
        ws = wb[name]
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is None and not c.has_style:
                    continue
                cells[c.coordinate] = {
                    "value": c.value,
                    "type": c.data_type,
                    "format": c.number_format,
                    "size": c.font.sz,
                    "h": c.alignment.horizontal,
                    "v": c.alignment.vertical,
                    "border": edges(c.border),
                }
        widths = {}
        for dim in ws.column_dimensions.values():
            if dim.customWidth:
                for idx in range(dim.min, dim.max + 1):
                    widths[get_column_letter(idx)] = dim.width
        heights = {}
        for idx, dim in ws.row_dimensions.items():
            if dim.ht is not None:
                heights[str(idx)] = dim.ht
        out[name] = {
            "cells": cells,
            "heights": heights,
            "merges": sorted(str(r) for r in ws.merged_cells.ranges),
            "widths": widths,
        }
    print(json.dumps(out, ensure_ascii=False))


def make(path):
    wb = openpyxl.Workbook()
    data = wb.active
    data.title = "Data"
    data["A1"] = "收款"
    data["B1"] = 12.5
    data["B2"] = 7
    data["B3"] = "=B1+B2"
    data.merge_cells("A2:A3")
    data.column_dimensions["A"].width = 20
    other = wb.create_sheet("Other")
    other["C5"] = "其它"
    wb.save(path)


def summed(path, sheet=None, block=None):
    wb = openpyxl.Workbook()
    total = wb.active
    total.title = "汇总"
    total["A1"] = "合计"
    total["B1"] = "=SUM('%s'!%s)" % (sheet, block) if sheet else "=SUM(收缴!B5:B7)"
    total["B1"].number_format = "0.00"
    if not sheet:
        data = wb.create_sheet("收缴")
        for row, value in ((5, 1), (6, 2), (7, 3)):
            data.cell(row=row, column=2, value=value)
    name = openpyxl.workbook.defined_name.DefinedName("收缴合计", attr_text="汇总!$B$1")
    if hasattr(wb.defined_names, "append"):
        wb.defined_names.append(name)  # openpyxl before 3.1
    else:
        wb.defined_names.add(name)
    wb.save(path)
    # openpyxl keeps no results and asks for a full calculation; save it as a spreadsheet program does,
    # with the result beside the formula and no such request.
    with zipfile.ZipFile(path) as z:
        parts = {name: z.read(name) for name in z.namelist()}
    sheet = parts["xl/worksheets/sheet1.xml"].decode()
    assert sheet.count("<v></v>") == 1, sheet
    parts["xl/worksheets/sheet1.xml"] = sheet.replace("<v></v>", "<v>6</v>").encode()
    book = parts["xl/workbook.xml"].decode()
    assert ' fullCalcOnLoad="1"' in book, book
    parts["xl/workbook.xml"] = book.replace(' fullCalcOnLoad="1"', "").encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)


CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/></Types>"""
ROOT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>"""
WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Calc" sheetId="1" r:id="rId1"/></sheets></workbook>"""
WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/></Relationships>"""
SHEET = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1"><v>2</v></c><c r="B1"><f>A1*2</f><v>4</v></c></row></sheetData></worksheet>"""
CALC_CHAIN = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="B1" i="1"/></calcChain>"""


RESULTS_TYPES = CONTENT_TYPES.replace(
    '<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>',
    "".join('<Override PartName="/xl/worksheets/sheet%d.xml" '
            'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % n
            for n in (2, 3)))
RESULTS_WORKBOOK = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Calc" sheetId="1" r:id="rId1"/><sheet name="Plain" sheetId="2" r:id="rId2"/><sheet name="Out" sheetId="3" r:id="rId3"/></sheets><definedNames><definedName name="Total">Calc!$B$1</definedName></definedNames><extLst><ext uri="{00000000-0000-0000-0000-000000000000}"/></extLst></workbook>"""
RESULTS_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">""" + "".join(
    '<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" '
    'Target="worksheets/sheet%d.xml"/>' % (n, n) for n in (1, 2, 3)) + "</Relationships>"


def sheet_with(rows):
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
            + rows + "</sheetData></worksheet>")


def results(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", RESULTS_TYPES)
        z.writestr("_rels/.rels", ROOT_RELS)
        z.writestr("xl/workbook.xml", RESULTS_WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", RESULTS_RELS)
        z.writestr("xl/worksheets/sheet1.xml", sheet_with(
            '<row r="1"><c r="A1"><v>2</v></c><c r="B1"><f>Out!A1*2</f><v>4</v></c>'
            '<c r="C1" t="str"><f>"x"&amp;A1</f><v>x2</v></c>'
            '<c r="D1"><f t="shared" ref="D1:D2" si="0">A1+1</f><v>3</v></c></row>'
            '<row r="2"><c r="D2"><f t="shared" si="0"/><v>1</v></c></row>'))
        z.writestr("xl/worksheets/sheet2.xml", sheet_with('<row r="1"><c r="A1"><v>7</v></c></row>'))
        z.writestr("xl/worksheets/sheet3.xml", sheet_with(
            '<row r="2" ht="12" customHeight="1"><c r="A2"><v>1</v></c></row>'
            '<row r="3" ht="30"><c r="A3"><v>1</v></c></row>'))


def calc(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", ROOT_RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        z.writestr("xl/worksheets/sheet1.xml", SHEET)
        z.writestr("xl/calcChain.xml", CALC_CHAIN)


if __name__ == "__main__":
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "read":
        read(path, sys.argv[3:])
    elif mode == "make":
        make(path)
    elif mode == "calc":
        calc(path)
    elif mode == "results":
        results(path)
    elif mode == "summed":
        summed(path, *sys.argv[3:5])
    else:
        sys.exit("unknown mode " + mode)
