#pragma once
// The pad's face: paints the grid, the active program's path and points and the
// cursor, and hands the mouse to the pad model in pixels of its own size.
//
// The cursor moves at every step of a playing pad, while the grid, the path and the
// points stay: they are drawn once into two pictures, the one under the cursor and
// the one over it, and each repaint puts them around the cursor. A program of many
// points is drawn into them a slice at a time, so no repaint holds the output back.

#include <QFont>
#include <QImage>
#include <QWidget>

#include <cstddef>
#include <cstdint>

class TTamorinPad;

class TTamorinPadView : public QWidget {
    Q_OBJECT
public:
    // Pad stays with the caller and must outlive the view.
    TTamorinPadView(QWidget* parent, TTamorinPad& Pad);
    ~TTamorinPadView() override;

    TTamorinPad& Pad() const { return pad_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // What the pictures were drawn from; a change of any of it draws them anew.
    struct TLayerKey {
        QSize Size;
        qreal Ratio = 1;
        bool Grid = false;
        int GridSize = 0;
        bool Trajectory = false;
        const void* Program = nullptr;
        std::size_t Count = 0;
        std::uint64_t Points = 0;
        QFont Font;
        bool operator==(const TLayerKey&) const = default;
    };
    TLayerKey layerKey() const;
    void startLayers(const TLayerKey& Key);
    // Draws more of the path and the points, for a bounded time; true once both are whole.
    bool drawLayers();
    void paint(QPainter& p);

    TTamorinPad& pad_;
    TLayerKey key_;
    QImage under_; // background, grid and path
    QImage over_;  // the points and their numbers, transparent around them
    std::size_t lines_ = 0;
    std::size_t points_ = 0;
    bool continuing_ = false;
};
