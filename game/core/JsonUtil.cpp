/*
 * Replaces a file with the given bytes and logs a failed read in the two-line form that the
 * header's templates share.
 */
#include "game/core/JsonUtil.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace game {

bool JsonUtil::WriteJsonStrToFile(const std::string& path, std::string_view json)
{
    // With an error code these calls do not throw; a failed removal is passed over, since opening
    // with trunc empties the file anyway.
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        std::filesystem::remove(path, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(json.data(), static_cast<std::streamsize>(json.size()));
    if (!out) {
        engine::Log::Error("JsonUtil: cannot write the file {}", path);
        return false;
    }
    return true;
}

void JsonUtil::ReportError(std::string_view currentObject, std::string_view error)
{
    engine::Log::Error("JsonUtil, {}, {}", currentObject, error);
    engine::Log::Error("{}", error);
}

} // namespace game
