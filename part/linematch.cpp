#include "part/linematch.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace ravo {
namespace LineMatch {

namespace {

// The search for the fewest differences keeps, for each count of differences d, the
// furthest place reached on each diagonal: memory grows as the square of the count and
// time as the lines times it. Beyond these, a rough answer does better than a wait.
constexpr int maxDifferences = 1000;
constexpr qint64 maxSteps = 50'000'000;

struct Lines
{
    const size_t *key;
    int count;
};

// The pairs of lines (in `a` and in `b`) that a shortest edit script keeps, in order,
// by Myers's greedy search; false when the limits above were reached first.
bool commonLines(Lines a, Lines b, std::vector<std::pair<int, int>> *kept)
{
    const int most = std::min(a.count + b.count, maxDifferences);
    const int middle = most + 1;
    // The furthest x on diagonal k = x - y, at index middle + k.
    std::vector<int> furthest(size_t(2 * most + 3), 0);
    // Before each round d, the entries of diagonals -d-1 to d+1: what the walk back reads.
    std::vector<std::vector<int>> rounds;
    qint64 steps = 0;
    for (int d = 0; d <= most; ++d) {
        rounds.emplace_back(furthest.begin() + (middle - d - 1), furthest.begin() + (middle + d + 2));
        for (int k = -d; k <= d; k += 2) {
            const bool down = k == -d || (k != d && furthest[middle + k - 1] < furthest[middle + k + 1]);
            int x = down ? furthest[middle + k + 1] : furthest[middle + k - 1] + 1;
            int y = x - k;
            const int from = x;
            while (x < a.count && y < b.count && a.key[x] == b.key[y]) {
                ++x;
                ++y;
            }
            furthest[middle + k] = x;
            steps += x - from;
            if (x < a.count || y < b.count)
                continue;
            // The walk back from the end: each round's snake, then its one step.
            for (int round = d; round >= 0; --round) {
                const std::vector<int> &before = rounds[size_t(round)];
                const auto at = [&before, round](int diagonal) { return before[size_t(diagonal + round + 1)]; };
                const int diagonal = x - y;
                const bool cameDown =
                    diagonal == -round || (diagonal != round && at(diagonal - 1) < at(diagonal + 1));
                const int previous = cameDown ? diagonal + 1 : diagonal - 1;
                const int fromX = at(previous);
                const int fromY = fromX - previous;
                while (x > fromX && y > fromY)
                    kept->emplace_back(--x, --y);
                x = fromX;
                y = fromY;
            }
            std::reverse(kept->begin(), kept->end());
            return true;
        }
        steps += 2 * d + 1;
        if (steps > maxSteps)
            return false;
    }
    return false;
}

} // namespace

size_t key(QStringView line)
{
    return qHash(line, size_t(0));
}

QList<int> follow(const QList<size_t> &before, const QList<size_t> &after)
{
    const int oldCount = int(before.size());
    const int newCount = int(after.size());
    QList<int> lines(oldCount, -1);
    int start = 0;
    while (start < oldCount && start < newCount && before[start] == after[start]) {
        lines[start] = start;
        ++start;
    }
    int end = 0;
    while (end < oldCount - start && end < newCount - start
           && before[oldCount - 1 - end] == after[newCount - 1 - end]) {
        lines[oldCount - 1 - end] = newCount - 1 - end;
        ++end;
    }

    std::vector<std::pair<int, int>> kept;
    const Lines a{before.constData() + start, oldCount - start - end};
    const Lines b{after.constData() + start, newCount - start - end};
    if (!commonLines(a, b, &kept))
        kept.clear();
    // Each run of changed lines ends at a kept pair, the last at the common end.
    kept.emplace_back(a.count, b.count);
    int oldAt = 0;
    int newAt = 0;
    for (const auto &[oldKept, newKept] : kept) {
        for (int i = 0; oldAt + i < oldKept && newAt + i < newKept; ++i)
            lines[start + oldAt + i] = start + newAt + i;
        if (oldKept < a.count)
            lines[start + oldKept] = start + newKept;
        oldAt = oldKept + 1;
        newAt = newKept + 1;
    }
    return lines;
}

} // namespace LineMatch
} // namespace ravo
