#!/usr/bin/env python3
# Writes lista_cuarto.xls, the .xls class list the tests read (python3-xlwt): a title row, a blank row, the header in
# Spanish, five pupils, dates as date cells and identifiers as numbers, as school systems export them.
import datetime
import sys

import xlwt

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Alumnos")
date = xlwt.easyxf(num_format_str="DD/MM/YYYY")
sheet.write(0, 0, "CEIP Lluís Vives - Curso 2025-2026")
for column, title in enumerate(["NIA", "Alumno/a", "Sexo", "Fecha de nacimiento", "Unidad", "Observaciones"]):
    sheet.write(2, column, title)
pupils = [
    (10000001, "García Núñez, Álvaro", "H", (2015, 3, 4), "4º A", ""),
    (10000002, "Ferrer Martí, Núria", "M", (2015, 11, 12), "4P-B", "Come en el centro"),
    (10000003, "Sánchez Ruiz, Jorge", "Varón", (2015, 7, 30), "Cuarto", ""),
    (10000004, "López Gómez, Lucía", "Mujer", (2014, 1, 20), "1º ESO A", ""),
    (10000005, "Fernández de la Torre Villalobos-Montenegro, María de los Ángeles", "F", (2015, 6, 1),
     "4º Primaria A", ""),
]
for row, (nia, name, sex, born, group, note) in enumerate(pupils, start=3):
    sheet.write(row, 0, nia)
    sheet.write(row, 1, name)
    sheet.write(row, 2, sex)
    sheet.write(row, 3, datetime.date(*born), date)
    sheet.write(row, 4, group)
    if note:
        sheet.write(row, 5, note)
book.save(sys.argv[1] if len(sys.argv) > 1 else "lista_cuarto.xls")
