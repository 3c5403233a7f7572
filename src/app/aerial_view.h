// The aerial view ("Kuşbakışı"): a small tool window over the main window's top left corner
// showing the whole drawing with a frame around the part the drawing view shows. A click or
// a drag in it brings that part of the drawing to the middle of the view.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "engine/cad.h"
#include "engine/view_transform.h"

namespace dvp::render {
class Renderer;
}

namespace dvp::app {

class AerialView : public QWidget {
    Q_OBJECT
public:
    AerialView(Cad& cad, QWidget* parent);
    ~AerialView() override;
    // Called after the drawing view was moved from here.
    std::function<void()> onViewMoved;
    // The whole drawing again (after a change or a new drawing).
    void refresh();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void centreAt(QPointF pixel);
    Cad& m_cad;
    std::unique_ptr<render::Renderer> m_renderer;
    ViewTransform m_whole;
    QImage m_image;
    uint64_t m_painted = 0; // the drawing's change count the image shows
    QTimer m_follow;
};

} // namespace dvp::app
