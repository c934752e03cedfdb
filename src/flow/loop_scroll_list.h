// Stands in for the platform's looping horizontal scroll list that the
// display's gadget lists are, built to the least the display asks of it:
// the name of the cell template it fills itself with, how many cells, and
// a refill that rebuilds them. Nothing is drawn; the state is what the
// display wrote.
#pragma once

#include <string>

#include "engine/scene/component.h"

class LoopScrollList : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Name of the cell template.
    std::string prefabName;
    int totalCount = 0;

    // Rebuilds the cells from the template name and the count.
    void RefillCells() { ++refills_; }
    // Refills so far.
    int refills() const { return refills_; }

private:
    int refills_ = 0;
};
