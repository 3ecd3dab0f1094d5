// A vertical splitter bar between two side-by-side panes of a parent window: it lays out both
// panes and the bar, keeps each pane at least its minimum width, and follows a drag of the bar,
// live or with a ghost bar until the release. The main window owns one between the navigator
// and the viewer. Positions are pixels in the parent; the mouse X and Y of the drag members
// are twips relative to the bar, as the bar's mouse events gave them.
#pragma once

#include "components/Component.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>

class QFrame;

namespace vx::components {

class CVSplitter {
public:
    explicit CVSplitter(ErrorReporter report = {});
    ~CVSplitter();
    CVSplitter(const CVSplitter&) = delete;
    CVSplitter& operator=(const CVSplitter&) = delete;

    std::int32_t LeftOffset() const { return m_leftOffset; }
    void SetLeftOffset(std::int32_t value) { m_leftOffset = value; }
    std::int32_t RightOffset() const { return m_rightOffset; }
    void SetRightOffset(std::int32_t value) { m_rightOffset = value; }

    void SetControls(QWidget* hWndParent, QWidget* hwndCtrl1, QWidget* hwndCtrl2, QFrame* fraSplit);

    std::int32_t Left() const;
    void SetLeft(std::int32_t value);
    std::int32_t Top() const;
    void SetTop(std::int32_t value);
    std::int32_t Bottom() const;
    void SetBottom(std::int32_t value);
    std::uint8_t Width() const;
    void SetWidth(std::uint8_t value);

    void ParentResize(bool fUpdateCtrls);

    bool Splitting() const;
    bool TrackSplit() const;
    void SetTrackSplit(bool value);

    void BeginSplit(float x, float y);
    bool MoveSplitter(float x, float y);
    void EndSplit(float x, float y, bool fUpdateCtrls);
    void CancelSplit();

    // What a test may check.
    std::int32_t MinimumPaneWidth() const { return m_minPaneWidth; }
    std::int32_t BorderOverlap() const { return m_overlap; }
    // The ghost bar while one is drawn, else nothing.
    QWidget* Ghost() const;

    // The system metrics of the old frame: frame and border width, narrowest window.
    static constexpr int FrameWidth = 4;
    static constexpr int BorderWidth = 1;
    static constexpr int MinTrackWidth = 136;

private:
    void FillSplitterMetrics();
    void DrawSplitter(int x, int y, int cx, int cy);
    static std::int32_t Min(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
    static std::int32_t Max(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
    void MoveControls(bool fUpdateCtrls);
    std::int32_t Clamp(std::int32_t position) const;
    std::int32_t PositionFromMouse(float x) const;
    void DrawGhostHere();

    ErrorReporter m_report;
    std::int32_t m_leftOffset = 0;
    std::int32_t m_rightOffset = 0;
    QPointer<QWidget> m_parent;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
    QPointer<QFrame> m_bar;
    std::int32_t m_position = 0;
    std::int32_t m_top = 0;
    std::int32_t m_bottom = 0;
    std::uint8_t m_width = 0;
    bool m_trackSplit = false;
    std::int32_t m_clientWidth = 0;
    std::int32_t m_clientHeight = 0;
    std::int32_t m_minPaneWidth = 0;
    std::int32_t m_overlap = 0;
    // Held while a drag runs, as the screen's device context was.
    bool m_splitting = false;
    std::int32_t m_startPosition = 0;
    float m_lastX = 0;
    float m_lastY = 0;
    std::int32_t m_previousLayout = 0;
    QPointer<QWidget> m_ghost;
};

// Drives a splitter from its bar as the main window does: the left button drags, Escape
// cancels a drag, the arrow keys on the focused bar move it, and every resize of the parent
// that does not minimise it lays the panes out again. It lives as long as the bar.
class CVSplitterDrive : public QObject {
    Q_OBJECT
public:
    CVSplitterDrive(CVSplitter& splitter, QWidget* parent, QFrame* bar);

signals:
    // The bar moved; the panes have their new geometry.
    void Moved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Listen(bool escape);

    CVSplitter& m_splitter;
    QPointer<QWidget> m_parent;
    QPointer<QFrame> m_bar;
    bool m_listening = false;
};

} // namespace vx::components
