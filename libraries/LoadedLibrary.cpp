#include "libraries/LoadedLibrary.h"

LoadedLibrary::LoadedLibrary(const char* name, int soVersion) : m_library(QString::fromLatin1(name), soVersion)
{
    // QLibrary's destructor leaves the library loaded: the functions found stay valid for the program's life.
    m_loaded = m_library.load();
}

QFunctionPointer LoadedLibrary::resolveAddress(const char* name)
{
    const QFunctionPointer address = m_library.resolve(name);
    if (!address)
        m_complete = false;
    return address;
}

QString LoadedLibrary::missing(const char* shownName, const char* package)
{
    return QStringLiteral("falta la biblioteca %1 (paquete %2)")
        .arg(QString::fromLatin1(shownName), QString::fromLatin1(package));
}
