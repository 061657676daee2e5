#include "tests/support/WorkingDirectory.h"

#include <QDir>

WorkingDirectory::WorkingDirectory() : m_temporary(std::make_unique<QTemporaryDir>())
{
    if (m_temporary->isValid()) {
        m_path = m_temporary->path();
        enter();
    }
}

WorkingDirectory::WorkingDirectory(const QString& path) : m_path(path)
{
    enter();
}

WorkingDirectory::~WorkingDirectory()
{
    // Left first: the temporary directory is removed after this, and the process must not stay behind in it.
    if (m_entered)
        QDir::setCurrent(m_previous);
}

void WorkingDirectory::enter()
{
    m_previous = QDir::currentPath();
    m_entered = QDir::setCurrent(m_path);
}
