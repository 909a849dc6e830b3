#pragma once

#include <QWidget>

namespace toolkit {

enum class TPanelBevel { bvNone, bvLowered, bvRaised };

// A plain area in the parent's colour framed by up to two one-pixel bevels,
// the outer drawn first. Children are placed from the panel's top-left
// corner, bevels included.
class TPanel : public QWidget {
 public:
  explicit TPanel(QWidget* parent = nullptr);

  void setBevelOuter(TPanelBevel bevel);
  void setBevelInner(TPanelBevel bevel);
  TPanelBevel bevelOuter() const { return outer_; }
  TPanelBevel bevelInner() const { return inner_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TPanelBevel outer_ = TPanelBevel::bvRaised;
  TPanelBevel inner_ = TPanelBevel::bvNone;
};

}  // namespace toolkit
