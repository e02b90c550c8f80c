#pragma once

// A list in report view: rows of columns, one row selected at a time, with
// the row under the mouse shown as a link (hand pointer, underlined text).
// It reports every change of a row's selection, keyboard focus, text or
// picture through one Change signal, as the owner only ever asks "which row
// is selected now?". The changes one click or key press makes are reported
// once, when the list has handled it: the focus mark moves before the
// selection, and a report between the two would still name the row the
// user is leaving.

#include <QTreeWidget>

class TListView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TListView(QWidget *parent = nullptr);

    // The first selected row, or null when none is.
    QTreeWidgetItem *Selected() const;

    // Draws the selected row in colours's active selection colours, with the
    // focus or without it, so that it reads as selected while another
    // control has the focus.
    void keepSelectionColours(const QPalette &colours);

    // Makes item the selected row. Raises Change before it returns when the
    // row was not selected already; leaves the keyboard-focus mark where it
    // is and does not scroll the row into view.
    void selectRow(QTreeWidgetItem *item);

    // The row under the mouse, or -1.
    int hotRow() const { return m_hotRow; }

signals:
    void Change();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void setHotRow(int row);
    void reportChange();
    // Runs the list's own handling of a user's action, and then raises
    // Change once if anything changed meanwhile.
    template <typename Handling>
    void asOneChange(Handling handling);

    int m_hotRow = -1;
    int m_actionDepth = 0;
    bool m_changedInAction = false;
};
