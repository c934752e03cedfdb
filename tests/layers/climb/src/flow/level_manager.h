// Stands in for the level flow's header in the layer check's planted tree.
#pragma once
