#pragma once

#include <QLabel>
#include <QPointer>

class QAbstractItemModel;
class QAbstractItemView;

namespace quillnest {

// A line over an empty category tree that says how to begin. It sits on the view's viewport, lets every
// click through to the tree (its context menu holds the adds) and hides while the tree has a row. It is no
// item of the model, so nothing can select, save or find it. A screen reader, which reads the tree's items
// and not the widgets over it, hears it as the empty tree's description.
class EmptyTreeHint : public QLabel
{
    Q_OBJECT
public:
    explicit EmptyTreeHint(QAbstractItemView* view);

    // After its text was set anew for another language: the empty tree tells a screen reader the new text.
    void translated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QAbstractItemModel* model);
    void showWhileEmpty();

    QAbstractItemView* m_view;
    QPointer<QAbstractItemModel> m_model;
};

} // namespace quillnest
