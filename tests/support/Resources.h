#pragma once
// The program's embedded resources read back by the tests.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace Resources {

// The resource's bytes; empty when the build did not embed it.
inline QByteArray bytes(const QString& resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace Resources
