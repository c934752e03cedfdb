/*
 * Looks up the stored level number each frame and converts that level's briefing only when the
 * number or the raw text differs from what was last shown. The close button only hides the window;
 * the text keeps following the level while this component runs.
 */
#include "flow/renwu.h"

#include "engine/core/store.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/ui.h"

namespace {
const eng::Name kClosebtn{"closebtn"};

// Each two-character "\n" of the level data becomes a line break.
std::string withLineBreaks(const std::string& source) {
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        // The length test comes before the look at the next character, so a lone backslash at the
        // end of the text is copied unchanged.
        if (source[i] == '\\' && i + 1 < source.size() && source[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += source[i];
        }
    }
    return out;
}

}  // namespace

void renwu::answers(eng::AnswerTable& t) { t.on<&renwu::closebtn>(kClosebtn); }

void renwu::closebtn() { eng::setActive(Iamgeobj, false); }

void renwu::onFrame() {
    eng::UiText* objective = MissionObjectiveText.get();
    if (!objective) return;
    const int level = engine().store().getInt("SelectedLevel");
    // Has to precede the cast to an unsigned index. With three briefings, levels 0 to 2 pass.
    if (level < 0 || level >= static_cast<int>(LevelStatements.size())) return;
    const std::string& source = LevelStatements[static_cast<std::size_t>(level)];
    // Made again only when the level or its briefing changed.
    if (level == shownLevel_ && source == shownSource_) return;
    shownLevel_ = level;
    shownSource_ = source;
    objective->text = withLineBreaks(source);
}

void renwu::fields(eng::FieldTable& t) {
    t.field<&renwu::Iamgeobj>("Iamgeobj");
    t.field<&renwu::LevelStatements>("LevelStatements");
    t.field<&renwu::MissionText>("MissionText");
    t.field<&renwu::MissionObjectiveText>("MissionObjectiveText");
}
