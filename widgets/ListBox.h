#pragma once

// A list of text entries that can take thousands of additions in a row, each
// followed by a round of event processing, as a search fills its result list.
// QListView lays out all of its rows again after every insertion it hears of,
// which makes such filling quadratic; this list tells its view of new rows at
// most once per frame instead, and at once when it is enabled, so that the
// user always works on a complete layout.

#include <QElapsedTimer>
#include <QListWidget>
#include <QTimer>

class TListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TListBox(QWidget *parent = nullptr);
    ~TListBox() override;

    // Tells the view of every row added since it last heard of new rows.
    void layoutAddedRows();

protected:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void changeEvent(QEvent *event) override;

private:
    QElapsedTimer m_sinceLayout;
    QTimer m_layoutTimer;
    int m_firstUnannounced = -1;
    int m_lastUnannounced = -1;
};
