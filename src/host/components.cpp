/*
 * Registers the host components under the names content files use, so changing a string here
 * breaks content that names it.
 */
#include "host/components.h"

#include "engine/content/component_registry.h"
#include "host/ad_controller.h"
#include "host/guanggao.h"
#include "host/qudao_script.h"

void registerHostComponents(eng::ComponentRegistry& r) {
    r.add<ADController>("ADController");
    r.add<guanggao>("guanggao");
    r.add<QudaoScript>("QudaoScript");
}
