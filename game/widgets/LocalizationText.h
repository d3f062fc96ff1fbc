#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace game {

// Shows the localised text of `KeyString` in the text on its object, formatted with `FormatArgs` ("{0}", "{1}"
// ...) when there are some; on its first frame and on every SetKey.
class LocalizationText : public engine::Component {
public:
    void SetKey();
    // Stores the format arguments and shows the text again.
    void SetKey(std::vector<std::string> format);

    std::string KeyString;
    std::vector<std::string> FormatArgs;

protected:
    void Start() override { SetKey(); }
};

} // namespace game
