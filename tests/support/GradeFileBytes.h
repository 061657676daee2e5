// Helpers shared by the grade-file tests: byte fixtures, file contents, and dropping root's right to ignore
// file permissions for the cases that need a permission to be missing.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <unistd.h>

inline QByteArray contenido(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return QByteArray("<no se pudo leer ") + ruta.toUtf8() + '>';
    return archivo.readAll();
}

inline bool escribirArchivo(const QString& ruta, const QByteArray& bytes)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly) && archivo.write(bytes) == bytes.size();
}

// Root passes every permission check, so while this lives the process acts as user "nobody" (uid 65534) instead.
// It keeps root's groups: what it must reach has to be open to the group and to others alike.
class SinPrivilegios
{
public:
    SinPrivilegios()
    {
        if (geteuid() == 0)
            m_cambiado = seteuid(65534) == 0;
        m_sinPermisoBasta = geteuid() != 0;
    }
    ~SinPrivilegios()
    {
        if (m_cambiado && seteuid(0) != 0)
            qFatal("could not return to root after a permission test");
    }
    SinPrivilegios(const SinPrivilegios&) = delete;
    SinPrivilegios& operator=(const SinPrivilegios&) = delete;

    // False when running as root and the effective user could not be changed: permissions would not be checked.
    bool activo() const { return m_sinPermisoBasta; }

private:
    bool m_cambiado = false;
    bool m_sinPermisoBasta = false;
};
