// Merges, on the first frame, the meshes below its object into one mesh per
// material, to cut the number of draws.
//
// Materials are taken from every renderer below (all of each renderer's
// materials, in the order first met). Each renderer with a mesh adds that
// mesh's first sub-mesh, placed relative to this object, to the list of its
// first material, and is disabled (not destroyed); one without a material,
// or whose mesh has no sub-mesh, is left out and left showing. Then each
// material gets a child "Combined mesh" with the merge of its list as a
// single sub-mesh; a material that no renderer has first gets an empty one.
// Further sub-meshes of a source mesh are not carried over.
#pragma once

#include "engine/scene/component.h"

class CombineMeshes : public eng::Component {
public:
    void onFirstFrame() override;
};
