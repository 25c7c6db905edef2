#pragma once

#include "backoffice/ItemPedido.h"

// A new item of the current purchase order.
class TFormInsItens : public JanelaItemPedido {
    Q_OBJECT
  public:
    explicit TFormInsItens(QWidget* parent = nullptr);

  protected:
    void Grava() override;
};
