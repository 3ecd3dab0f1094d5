// The shared-file run: workers that add, edit, move and delete items and
// folders of one database at once, each through its own explorer, and the
// judge that reads their reports and the file afterwards. A worker touches
// only the items and folders it made, so what it reported done decides what
// the file must hold; the folders it puts them in are everyone's.
#pragma once

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace vx::test {

class Bench;

// The code that a worker's edit writes, by item and version.
QString SharedCode(int worker, qint32 codeId, int version);

class SharedWorker {
public:
    SharedWorker(Bench& bench, int worker, quint32 seed);
    // One random step; its report line.
    QString Step();

private:
    struct Item {
        QString key;
        int version = 0;
    };
    QString Add();
    QString Edit();
    QString Move();
    QString Delete();
    QString NewFolder();
    QString DeleteFolder();
    QString MoveFolder();
    QString AnyFolder(bool sharedOnly);
    void ForgetGone();

    Bench& m_bench;
    int m_worker;
    QRandomGenerator m_random;
    QStringList m_shared; // the scene's folders
    QStringList m_folders; // this worker's own
    QList<Item> m_items;
    QStringList m_sources;
    int m_counter = 0;
};

struct SharedFigures {
    int done = 0;
    int failed = 0;
    QStringList faults;
};

// Reads the workers' reports and judges the database at path against them.
// The scene's own rows are numbered 1 to sceneItems and 1 to sceneFolders;
// no worker touches them.
SharedFigures JudgeShared(
    const QString& path, const QList<QStringList>& reports, qint32 sceneItems, qint32 sceneFolders);

} // namespace vx::test
