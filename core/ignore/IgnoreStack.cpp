#include "core/ignore/IgnoreStack.h"

#include <utility>

#include "core/engine/NativeFile.h"

struct CIgnoreFrame::CRepository {
    CIgnoreRules exclude;  // info/exclude
    CIgnoreRules global;   // the user's excludes file
    bool ignoreCase = false;
};

CIgnoreFrame::~CIgnoreFrame() {
    IgnoreFrame above = std::move(m_parent);
    while (above && above.use_count() == 1) {
        // The frame above is about to go with this one, and nothing else can see it.
        IgnoreFrame next = std::move(const_cast<CIgnoreFrame&>(*above).m_parent);
        above = std::move(next);
    }
}

CIgnoreFrame::CIgnoreFrame(IgnoreFrame parent, std::string path, std::size_t treeStart,
                           std::shared_ptr<const CRepository> repo, bool ignoreCase)
    : m_parent(std::move(parent)),
      m_bIgnoreCase(ignoreCase),
      m_strPath(std::move(path)),
      m_nTreeStart(treeStart),
      m_repo(std::move(repo)) {
    if (m_parent) m_pRuledAbove = m_parent->HasRules() ? m_parent.get() : m_parent->m_pRuledAbove;
}

bool CIgnoreFrame::IsIgnored(std::string_view name, bool isFolder) const {
    const std::string_view path(m_strPath);
    // Every frame's path starts at the first frame's folder, so the entry's path from a frame's
    // folder is the rest of this frame's path after that frame's own: the end of one path, whose
    // hashes serve every frame.
    CIgnorePathHashes hashes(path, name);
    for (const CIgnoreFrame* frame = HasRules() ? this : m_pRuledAbove; frame;
         frame = frame->m_pRuledAbove) {
        const CIgnorePath entry{path.substr(frame->m_strPath.size()), name};
        IgnoreVerdict verdict = frame->m_ignore.Match(entry, isFolder, hashes);
        // The .gitignore files of a work tree do not reach into a repository inside it.
        if (verdict == IgnoreVerdict::kNone && frame->m_repo == m_repo)
            verdict = frame->m_gitignore.Match(entry, isFolder, hashes);
        if (verdict != IgnoreVerdict::kNone) return verdict == IgnoreVerdict::kIgnore;
    }
    if (!m_repo) return false;
    const CIgnorePath entry{path.substr(m_nTreeStart), name};
    IgnoreVerdict verdict = m_repo->exclude.Match(entry, isFolder, hashes);
    if (verdict == IgnoreVerdict::kNone) verdict = m_repo->global.Match(entry, isFolder, hashes);
    return verdict == IgnoreVerdict::kIgnore;
}

CIgnoreStack::CIgnoreStack(IgnoreProblemSink problems, CIgnoreEnvironment env)
    : m_problems(std::move(problems)), m_env(std::move(env)) {}

void CIgnoreStack::Tell(const std::string& path, const std::string& reason) const {
    if (m_problems) m_problems({path, reason});
}

std::shared_ptr<const CIgnoreFrame::CRepository> CIgnoreStack::LoadRepository(
    const CWorkTree& tree) const {
    auto repo = std::make_shared<CIgnoreFrame::CRepository>();
    const CGitIgnoreSettings settings = ReadIgnoreSettings(tree, m_env, m_problems);
    repo->ignoreCase = settings.ignoreCase.value_or(DefaultIgnoreCase());
    std::string text;
    std::string reason;
    auto read = [&](const std::string& path, CIgnoreRules& rules) {
        if (path.empty()) return;
        switch (ReadRuleFile(path, false, text, reason)) {
            case RuleFileRead::kRead:
                rules = CIgnoreRules::Parse(text, repo->ignoreCase);
                break;
            case RuleFileRead::kFailed:
                Tell(path, reason);
                break;
            case RuleFileRead::kAbsent:
                break;
        }
    };
    read(GlobalExcludesPath(settings, m_env, tree.root), repo->global);
    read(PathInFolder(PathInFolder(tree.commonDir, "info"), "exclude"), repo->exclude);
    return repo;
}

namespace {

bool SameLetters(std::string_view name, std::string_view lower) {
    if (name.size() != lower.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lower[i]) return false;
    }
    return true;
}

}  // namespace

void CRuleFileNames::Note(std::string_view name) {
    if (name.size() < 4 || name[0] != '.') return;  // what most entries are told by
    if (SameLetters(name, ".git")) {
        git = true;
    } else if (SameLetters(name, ".gitignore")) {
        gitignore = true;
    } else if (SameLetters(name, ".ignore")) {
        ignore = true;
    }
}

void CIgnoreStack::ReadFolderRules(CIgnoreFrame& frame, const CNativeFolder* open,
                                   const std::string& path, const CRuleFileNames* listed) const {
    std::string text;
    std::string reason;
    auto read = [&](const char* name, CIgnoreRules& rules) {
        switch (ReadRuleFileIn(open, path, name, true, text, reason)) {
            case RuleFileRead::kRead:
                rules = CIgnoreRules::Parse(text, frame.m_bIgnoreCase);
                break;
            case RuleFileRead::kFailed:
                Tell(PathInFolder(path, name), reason);
                break;
            case RuleFileRead::kAbsent:
                break;
        }
    };
    // Outside a work tree a .gitignore means nothing, as to git.
    if (frame.m_repo && (!listed || listed->gitignore)) read(".gitignore", frame.m_gitignore);
    if (!listed || listed->ignore) read(".ignore", frame.m_ignore);
}

IgnoreFrame CIgnoreStack::Start(const std::string& folder) const {
    std::string inside;
    const std::optional<CWorkTree> tree = FindWorkTree(folder, inside);
    if (!tree) {
        auto frame =
            std::make_shared<CIgnoreFrame>(nullptr, std::string(), 0, nullptr, DefaultIgnoreCase());
        ReadFolderRules(*frame, nullptr, folder);
        return frame;
    }
    const auto repo = LoadRepository(*tree);
    auto frame = std::make_shared<CIgnoreFrame>(nullptr, std::string(), 0, repo, repo->ignoreCase);
    std::string path = tree->root;
    ReadFolderRules(*frame, nullptr, path);
    // Down from the top to the folder, one name at a time.
    for (std::size_t at = 0; at < inside.size();) {
        const std::size_t slash = inside.find('/', at);
        path = PathInFolder(path, std::string_view(inside).substr(at, slash - at));
        auto below = std::make_shared<CIgnoreFrame>(frame, inside.substr(0, slash + 1), 0, repo,
                                                    repo->ignoreCase);
        ReadFolderRules(*below, nullptr, path);
        frame = std::move(below);
        at = slash + 1;
    }
    return frame;
}

IgnoreFrame CIgnoreStack::Push(const IgnoreFrame& parent, std::string_view name,
                               const CNativeFolder* open, const std::string& path,
                               const CRuleFileNames* listed) const {
    std::string below = parent->m_strPath;
    below += name;
    below += '/';
    std::shared_ptr<CIgnoreFrame> frame;
    if (listed ? listed->git : HasGitEntryIn(open, path)) {
        if (const std::optional<CWorkTree> tree = WorkTreeAt(path)) {
            const auto repo = LoadRepository(*tree);
            const std::size_t start = below.size();
            frame = std::make_shared<CIgnoreFrame>(parent, std::move(below), start, repo,
                                                   repo->ignoreCase);
        }
    }
    if (!frame) {
        frame = std::make_shared<CIgnoreFrame>(parent, std::move(below), parent->m_nTreeStart,
                                               parent->m_repo, parent->m_bIgnoreCase);
    }
    ReadFolderRules(*frame, open, path, listed);
    return frame;
}
