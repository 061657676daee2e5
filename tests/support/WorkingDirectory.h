#pragma once
// A working directory of a test's own, entered when made and left for the previous one when it goes. The program
// keeps its grade files where it runs, so a test that opens grade screens, or puts their files in place first, works
// in one of these and leaves nothing in the build folder or beside another test running at the same time.

#include <QString>
#include <QTemporaryDir>

#include <memory>

class WorkingDirectory
{
public:
    // A fresh temporary directory, removed with everything in it when this goes.
    WorkingDirectory();
    // A directory the test made itself; it stays.
    explicit WorkingDirectory(const QString& path);
    ~WorkingDirectory();

    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

    // False when the directory could not be made or entered; the working directory is then unchanged.
    bool isValid() const { return m_entered; }
    QString path() const { return m_path; }

private:
    void enter();

    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_path;
    QString m_previous;
    bool m_entered = false;
};
