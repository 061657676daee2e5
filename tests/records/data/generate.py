#!/usr/bin/env python3
"""Writes the byte fixtures of the record tests. Run from this directory; the output is committed."""

FIELD_WIDTHS = (40, 5, 8, 8, 3, 3, 10)


def record(*fields):
    return b"".join(text.encode("cp1252").ljust(w, b" ")[:w] for text, w in zip(fields, FIELD_WIDTHS))


# One record, written by the program, and nothing else.
with open("registro1.dat", "wb") as f:
    f.write(record("Ñandú Pérez", "9", "2.21", "9.5", "12", "8", "20"))

# Every byte value, in every position of a record over the 150 records.
with open("todos_los_bytes.dat", "wb") as f:
    f.write(bytes(i % 256 for i in range(150 * 77)))

# 150 filled records (no NUL anywhere in them) followed by bytes that the record book never uses.
with open("con_cola.dat", "wb") as f:
    for n in range(1, 151):
        name = ("Alumno número %d " % n) * (1 + n % 4)
        if n % 10 == 0:
            name = "  Sangría al frente " + "ñ" * (n % 7)
        f.write(record(name, str(6 + n % 7), "%d.%02d" % (2 + n % 3, n % 60), "%d.%d" % (8 + n % 4, n % 10),
                       str(n % 50), str(n % 30), "€ %d" % (n * 3)))
    f.write(b"COLA\x00\x81\x8d\x8f\x90\x9d\xff" + bytes(range(256)))
