#include "fsmodule/FsCopyTemporary.h"

#include "fsmodule/FsPath.h"
#include "platform/KeError.h"
#include "vantor/Util.h"

#include <unistd.h>

namespace {

constexpr char kPrefix[] = ".vantor-";
// Random names clash so rarely that this many in a row means something
// else is wrong.
constexpr int kTries = 100;

} // namespace

FsCopyTemporary::FsCopyTemporary(std::string directory)
    : m_directory(std::move(directory))
{ }

FsCopyTemporary::~FsCopyTemporary()
{
    if (m_made)
        unlink(m_path.c_str());
}

bool FsCopyTemporary::Make(const std::function<int(const std::string& path)>& make)
{
    int code = KeErr::FileExists;
    for (int i = 0; i < kTries && code == KeErr::FileExists; ++i) {
        char random[16] = "";
        AddRandomName(random);
        m_path = FsPath::Join(m_directory, std::string(kPrefix) + random);
        code = make(m_path);
    }
    m_made = code == 0;
    KeSetError(code);
    return m_made;
}
