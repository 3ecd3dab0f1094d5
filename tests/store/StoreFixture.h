// A store of its own for each test: a registry file, a program folder,
// scripted boxes (an unexpected box or error report fails the test), a tree
// model and a host that records what the store asks of the windows. The
// colouring and parser servers are registered once per process.
#pragma once

#include "CodeDatabaseFixture.h"

#include <QStringList>

namespace vx::test {

class RecordingBar : public services::mGlobals::ProgressBar {
public:
    int Value() const override { return value; }
    void SetValue(int v) override
    {
        value = v;
        values.append(v);
    }
    int Max() const override { return max; }
    void SetMax(int m) override
    {
        max = m;
        maxes.append(m);
    }
    void SetMin(int) override { }
    void SetVisible(bool v) override { visible = v; }

    int value = 0;
    int max = 100;
    bool visible = false;
    QList<int> values;
    QList<int> maxes;
};

// The main window's side of the store, its status bar and progress bar.
class TestHost : public store::QuietStoreHost, public services::mGlobals::StatusDisplay {
public:
    void SetStatusText(const QString& text) override { statusTexts.append(text); }
    QRect PanelRect(int) override { return QRect(0, 0, 100, 20); }
    void SetPanelText(int, const QString& text) override { statusTexts.append(text); }
    void AdoptProgressBar() override { }
    void PlaceProgressBar(const QRect&) override { }
    services::mGlobals::ProgressBar& MainProgressBar() override { return bar; }
    void AddRecentFile(const QString& path) override { recentFiles.append(path); }
    void RemoveRecentFile(const QString& path) override { recentFiles.removeAll(path); }
    void UpdateMRUMenu() override { ++menuUpdates; }
    void SelectNode(const QString& key) override { selected = key; }
    void ExpandNode(const QString& key) override { expanded.append(key); }
    QString GetChangedCodeText() override { return code; }
    QString GetChangedNotesText() override { return notes; }
    QString GetChangedExampleText() override { return example; }
    void SetChangedNotesText(const QString& text) override { notes = text; }
    void SetChangedExampleText(const QString& text) override { example = text; }
    void LoadCodePane(const QString& text, bool isRtf) override
    {
        pane = text;
        paneIsRtf = isRtf;
    }
    int AskSaveChanges() override;
    QString AskSavePath(const store::SaveDialogRequest& request) override
    {
        saveRequests.append(request.title);
        return savePath;
    }

    services::AppContext* app = nullptr;
    RecordingBar bar;
    QStringList statusTexts;
    QStringList recentFiles;
    int menuUpdates = 0;
    QString selected;
    QStringList expanded;
    QString code, notes, example;
    QString pane;
    bool paneIsRtf = false;
    QString savePath;
    QStringList saveRequests;
};

class StoreTest : public CodeDatabaseTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    TestHost host;
};

} // namespace vx::test
