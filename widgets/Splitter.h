#pragma once

// A splitter whose every proposed move is first put to its owner: while the
// bar is dragged, the owner sees the width the panel before the bar would
// get, and may refuse it or change it. A refused move leaves the panel at the
// last width accepted, so a fast drag past a limit stops short of it rather
// than at it.

#include <QSplitter>

#include <functional>

class TSplitter : public QSplitter
{
    Q_OBJECT

public:
    // Sender, the proposed width (may be changed) and the accept flag
    // (starts true; clear it to refuse).
    using CanResizeHandler = std::function<void(QObject *Sender, int &NewSize, bool &Accept)>;

    explicit TSplitter(QWidget *parent = nullptr);

    void setCanResizeHandler(CanResizeHandler handler) { m_canResize = std::move(handler); }

    // What a drag does at each step: the bar at index proposed at
    // barPosition gives the widget before it a new size, which goes through
    // the handler and is applied when accepted. Returns whether it was.
    bool proposeBarPosition(int index, int barPosition);

protected:
    QSplitterHandle *createHandle() override;

private:
    CanResizeHandler m_canResize;
};
