// The preview of a symbol: one block of a drawing painted whole through the renderer,
// centred on a black ground (the selections dialog's `cadPreview`).
#pragma once

#include <QWidget>

#include <memory>
#include <string>

#include "engine/drawing.h"

namespace dvp::render {
class Renderer;
}

namespace dvp::symbols_ui {

class BlockPreview : public QWidget {
public:
    BlockPreview(const Drawing& drawing, QWidget* parent = nullptr);
    ~BlockPreview() override;
    // The block shown (its name); an unknown or empty name shows nothing.
    void setBlock(const std::string& name);
    const std::string& block() const { return m_block; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const Drawing& m_drawing;
    std::unique_ptr<render::Renderer> m_renderer;
    std::string m_block;
};

} // namespace dvp::symbols_ui
