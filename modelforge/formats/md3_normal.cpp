/*
 * Converts between MD3 normal codes and vectors, and builds the lookup data that makes both
 * directions fast. Decoding goes through Md3FileNormal, either for one code or ahead of time for
 * the 65536-entry table that the MD3 reader indexes. Encoding has a direct path through atan2 and
 * acos, which sets what the right code is, and a shared encoder whose constructor derives its
 * tables from that path. The constructor finds the longitude steps first, then fills the
 * arctangent nodes, then places the decoded normals. The decoding table and the encoder are each
 * built once, on first use, and are not changed afterwards.
 */
#include "modelforge/formats/md3_normal.h"

#include <algorithm>
#include <utility>

namespace modelforge {

namespace {

// An angle in radians as steps of 360/255 degrees, computed as the format's rule does.
double Steps(double radians) { return radians * 180 / kMd3Pi * 255 / 360; }

// The longitude by the rule, for z in [-1, 1].
int RuleLongitude(double z) { return static_cast<int>(Steps(std::acos(z))); }

}  // namespace

// Both halves of the code lie in 0 to 255, so each of the 65536 codes decodes without a range
// check. Code 49471, which is 193 x 256 + 63, gives latitude step 193 and longitude step 63.
Vec3 DecodeMd3Normal(std::uint16_t code) { return Md3FileNormal(code >> 8, code & 0xFF); }

// The latitude is the angle around the z axis and the longitude is the angle down from +z, each
// cut to a whole step. The encoder's constructor runs this path while it builds its tables, so it
// must not depend on Md3Encoder().
std::uint16_t EncodeMd3NormalByRule(const Vec3& n) {
  // A NaN must not get past this point: it would reach the conversions to int below, which are
  // undefined for it.
  if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) {
    return 0;  // no direction to encode; written as straight up
  }
  // On the z axis the latitude has no meaning, and atan2 would answer by the signs of the zeros: 0
  // for +0 in x, pi for -0. The test treats both zeros alike, so the code does not depend on them.
  if (n.x == 0 && n.y == 0) {
    // Straight down is longitude step 128 with latitude 0. The formula would not give that:
    // acos(-1) comes to about 127.5 steps and is cut to 127. A zero vector also lands here and
    // gets 128, since its z is not above 0.
    return n.z > 0 ? 0 : 128;
  }
  // atan2 gives -pi to pi, so lat runs from -127 to 127. The cast cuts toward zero, so angles less
  // than one step on either side of the x axis share latitude 0.
  const auto lat = static_cast<int>(Steps(std::atan2(n.y, n.x)));
  // A normal whose length has drifted slightly above 1 can have z outside [-1, 1], where acos
  // gives NaN. The clamped result lies in 0 to 127.
  const int lng = RuleLongitude(std::clamp(n.z, -1.0, 1.0));
  // The mask turns a negative latitude into its value plus 256 before the shift. For (0, -1, 0)
  // the angle is -63.75 steps, cut to -63 and stored as 193; z = 0 gives 63.75, cut to 63; the
  // code is 193 x 256 + 63 = 49471.
  return static_cast<std::uint16_t>(((lat & 0xFF) << 8) | (lng & 0xFF));
}

// Each call fetches the shared encoder first, and the very first one builds it. A loop over many
// normals does better to hold the reference, as EncodeMd3 does. This must not be called while the
// encoder is being constructed, because its static would be entered again during its own
// initialization.
std::uint16_t EncodeMd3Normal(const Vec3& n) { return Md3Encoder().Encode(n); }

// The reader indexes this table with the raw 16-bit code of a vertex record and no bounds check,
// so it must keep an entry for every code. The reference, and the data pointer the reader takes
// from it, stay valid until static objects are destroyed at exit.
const std::vector<Vec3>& Md3InternalNormals() {
  // A function-local static is initialized once, even when several threads make the first call
  // together.
  static const std::vector<Vec3> table = [] {
    std::vector<Vec3> normals(65536);
    for (std::size_t code = 0; code < normals.size(); ++code) {
      const Vec3 n = Md3FileNormal(code >> 8, code & 0xFF);
      // File (x, y, z) becomes internal (y, z, x), as in ReadFileVector. The components are only
      // moved, never rounded, so when EncodeMd3 moves them back the encoder receives the exact
      // doubles that Md3FileNormal produced. PlaceDecodedNormals hashes those same values.
      normals[code] = {n.y, n.z, n.x};
    }
    return normals;
  }();
  return table;
}

// Everything is computed with the running C library's own acos and atan, so the thresholds match
// what the rule path gives in the same process. Building takes 127 bisections and a search over
// 32512 decoded normals, which is why one shared instance is kept.
Md3NormalEncoder::Md3NormalEncoder() {
  // Every z has a longitude of at least 0, so step 0 needs no threshold and the search starts at
  // 1. It ends at 127, the longitude the rule gives for z = -1.
  for (int k = 1; k <= 127; ++k) {
    // The largest z whose longitude is at least k.
    double low = -1;
    // The longitude falls as z rises. The search keeps the longitude of low at k or more and that
    // of high below k: it starts with 127 at z = -1 and 0 at z = 1, which holds for every k here.
    double high = 1;
    // Ends when no double lies between the two, so the threshold is exact to the last bit and not
    // merely within a tolerance.
    while (std::nextafter(low, 2.0) < high) {
      double middle = low + (high - low) / 2;
      // Rounding can put the midpoint on one of the ends, and the interval would then stop
      // shrinking. The loop condition guarantees that the next double above low is still below
      // high, so taking it always makes progress.
      if (middle <= low || middle >= high) {
        middle = std::nextafter(low, 2.0);
      }
      (RuleLongitude(middle) >= k ? low : high) = middle;
    }
    // The longitude of z is the number of thresholds from 1 to 127 that are not below z. The
    // threshold of step 63 is about 0.018 and that of step 64 about -0.006, so z = 0 has longitude
    // 63.
    steps_[static_cast<std::size_t>(k)] = low;
    const std::size_t bucket = Bucket(low);
    // A bucket has room for one step, and a second one in the same bucket would overwrite the
    // first. Buckets must therefore be finer than the closest thresholds, those of steps 126 and
    // 127, which lie about 0.0006 apart.
    stepIn_[bucket] = static_cast<std::uint8_t>(k);
    // After all steps are in, above_[b] is the number of thresholds in buckets with a higher index
    // than b. That leaves only the threshold in b itself to be compared with z.
    for (std::size_t b = 0; b < bucket; ++b) {
      ++above_[b];
    }
  }
  // Each node holds the arctangent's expansion around t: the value, the first derivative 1 / (1 +
  // t^2), and half the second derivative, -t / (1 + t^2)^2. Near t, atan(t + d) is about value + d
  // x (slope + d x third). The node at t = 1 would be {0.7854, 0.5, -0.25}.
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const double t = static_cast<double>(i) / kIntervals;
    const double slope = 1 / (1 + t * t);
    nodes_[i] = {std::atan(t), slope, -t * slope * slope};
  }
  // This step must encode with EncodeMd3NormalByRule, since the shared encoder is not available
  // until this constructor returns.
  PlaceDecodedNormals();
}

// Gives each decoded normal a slot of its own in decoded_, so that a lookup needs one probe. The
// hashes are split into groups, and each group searches for a displacement that sends all its
// members to free, distinct slots.
void Md3NormalEncoder::PlaceDecodedNormals() {
  std::vector<std::vector<std::pair<std::uint64_t, std::uint16_t>>> groups(displacement_.size());
  for (std::size_t lat = 0; lat < 256; ++lat) {
    // Starting at longitude 1 keeps every stored code nonzero, which lets code 0 mark a free slot
    // in decoded_. The loops cover 256 x 127 = 32512 codes.
    for (std::size_t lng = 1; lng <= 127; ++lng) {
      const std::uint64_t hash = Hash(Md3FileNormal(lat, lng));
      // The top 13 bits of the hash choose the group, so displacement_ needs at least 8192
      // entries. A group holds about four normals on average. The hash is kept beside the code
      // because the search below uses it once per attempt.
      groups[hash >> 51].emplace_back(hash, static_cast<std::uint16_t>(lat << 8 | lng));
    }
  }
  std::vector<std::size_t> order(groups.size());
  for (std::size_t g = 0; g < order.size(); ++g) {
    order[g] = g;
  }
  // The largest groups go first, while most slots are free, because they need the most free slots
  // under a single displacement. The stable sort keeps groups of equal size in index order, so the
  // layout does not depend on how a library's sort breaks ties.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return groups[a].size() > groups[b].size(); });
  std::vector<std::size_t> slots;
  for (const std::size_t g : order) {
    // Displacements are stored in 16 bits, which sets the limit. Empty groups skip the search. A
    // group that finds no fitting value adds nothing to decoded_.
    for (std::uint32_t d = 0; d < 65536 && !groups[g].empty(); ++d) {
      // Set before the slots are computed, so that Slot works with the value being tried.
      displacement_[g] = static_cast<std::uint16_t>(d);
      slots.clear();
      for (const auto& [hash, code] : groups[g]) {
        const std::size_t slot = Slot(hash);
        // The slot may be taken by a group placed earlier or by a member of this group in the same
        // attempt. The second case does not show in decoded_ yet, hence the search through slots.
        if (decoded_[slot].code != 0 || std::find(slots.begin(), slots.end(), slot) != slots.end()) {
          break;
        }
        slots.push_back(slot);
      }
      // The counts match only if the loop above ran to its end without a clash. Nothing is written
      // before that, so a failed attempt leaves decoded_ as it was.
      if (slots.size() == groups[g].size()) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
          const std::uint16_t code = groups[g][i].second;
          // slots[i] belongs to groups[g][i], as both were walked in the same order. The entry
          // pairs the code with what the rule makes of its decoded normal, and the two can differ
          // because encoding truncates.
          decoded_[slots[i]] = {code, EncodeMd3NormalByRule(Md3FileNormal(code >> 8, code & 0xFF))};
        }
        break;
      }
    }
  }
}

// Built on the first call, with later threads waiting until it is complete, and handed out as
// const so that callers can share it.
const Md3NormalEncoder& Md3Encoder() {
  static const Md3NormalEncoder encoder;
  return encoder;
}

const std::array<Md3AngleStep, 256> kMd3AngleSteps = {{
    {0x1p+0, 0x0p+0},                                // 0
    {0x1.ffd8369f6de43p-1, 0x1.93a8ee229da8ap-6},    // 1
    {0x1.ff60e0acb1663p-1, 0x1.9389900085ab5p-5},    // 2
    {0x1.fe9a10b3c2008p-1, 0x1.2e7ff8c5c83b9p-4},    // 3
    {0x1.fd83e59ab2e99p-1, 0x1.930c2617d089cp-4},    // 4
    {0x1.fc1e8a9ce5b85p-1, 0x1.f759af8376b75p-4},    // 5
    {0x1.fa6a374452566p-1, 0x1.2dac7f290a13p-3},     // 6
    {0x1.f8672f60e54afp-1, 0x1.5f7d43fabcd5ep-3},    // 7
    {0x1.f615c2fdf5b62p-1, 0x1.911768392271p-3},     // 8
    {0x1.f3764e55d49f7p-1, 0x1.c2733663f8d0fp-3},    // 9
    {0x1.f08939c37787p-1, 0x1.f38902ab23f69p-3},     // 10
    {0x1.ed4ef9b24073p-1, 0x1.1228960ff1bbp-2},      // 11
    {0x1.e9c80e8be6p-1, 0x1.2a620ef22b893p-2},       // 12
    {0x1.e5f504a47e427p-1, 0x1.426d282c91a4cp-2},    // 13
    {0x1.e1d67424af944p-1, 0x1.5a4625248376cp-2},    // 14
    {0x1.dd6d00f20ab26p-1, 0x1.71e95109199f8p-2},    // 15
    {0x1.d8b95a9591d67p-1, 0x1.8952ff669c27bp-2},    // 16
    {0x1.d3bc3c2070c2fp-1, 0x1.a07f8cb8abeabp-2},    // 17
    {0x1.ce766c0ee9fe2p-1, 0x1.b76b5efb0883cp-2},    // 18
    {0x1.c8e8bc297dc1ap-1, 0x1.ce12e638dc3dp-2},     // 19
    {0x1.c31409644f699p-1, 0x1.e4729d1a77ba9p-2},    // 20
    {0x1.bcf93bbcce73cp-1, 0x1.fa870971675d7p-2},    // 21
    {0x1.b6994615a8666p-1, 0x1.08265e616649fp-1},    // 22
    {0x1.aff5261109381p-1, 0x1.12e02a67f2ce3p-1},    // 23
    {0x1.a90de3e93017p-1, 0x1.1d6f3e0e573f4p-1},     // 24
    {0x1.a1e492475eaffp-1, 0x1.27d1f53a43282p-1},    // 25
    {0x1.9a7a4e192956fp-1, 0x1.3206b2b662142p-1},    // 26
    {0x1.92d03e642eb34p-1, 0x1.3c0be07293b9fp-1},    // 27
    {0x1.8ae794183dd1ep-1, 0x1.45dfefc307dc2p-1},    // 28
    {0x1.82c189dff1bdbp-1, 0x1.4f81599e3410ep-1},    // 29
    {0x1.7a5f63efc9fabp-1, 0x1.58ee9ed999d0cp-1},    // 30
    {0x1.71c26fd3c77fbp-1, 0x1.6226486553585p-1},    // 31
    {0x1.68ec043b96012p-1, 0x1.6b26e7865e1d2p-1},    // 32
    {0x1.5fdd80c5499cap-1, 0x1.73ef160f99c6ap-1},    // 33
    {0x1.56984dc6b92c1p-1, 0x1.7c7d769972ceap-1},    // 34
    {0x1.4d1ddc157dbf1p-1, 0x1.84d0b4b830223p-1},    // 35
    {0x1.436fa4cd9fed7p-1, 0x1.8ce78530db54dp-1},    // 36
    {0x1.398f2916fbec6p-1, 0x1.94c0a62cbb29ap-1},    // 37
    {0x1.2f7df1e96582bp-1, 0x1.9c5adf6b5874cp-1},    // 38
    {0x1.253d8fcf9528fp-1, 0x1.a3b50273058dbp-1},    // 39
    {0x1.1acf9aa8e7d29p-1, 0x1.aacdeabfe0c8cp-1},    // 40
    {0x1.1035b169fb0f3p-1, 0x1.b1a47df14aa83p-1},    // 41
    {0x1.057179dc2f5bap-1, 0x1.b837abf5c8b4ap-1},    // 42
    {0x1.f50940b835545p-2, 0x1.be866f354e2b9p-1},    // 43
    {0x1.dee1af2deaa3p-2, 0x1.c48fccb9e3efdp-1},     // 44
    {0x1.c86fb08e1775p-2, 0x1.ca52d456a96cap-1},     // 45
    {0x1.b1b6c1de7e9eep-2, 0x1.cfcea0cd2858dp-1},    // 46
    {0x1.9aba6b2b42996p-2, 0x1.d50257f0f5907p-1},    // 47
    {0x1.837e3efa64851p-2, 0x1.d9ed2ac999772p-1},    // 48
    {0x1.6c05d9bda258fp-2, 0x1.de8e55b2baa27p-1},    // 49
    {0x1.5454e142ca5ecp-2, 0x1.e2e5207a85c8cp-1},    // 50
    {0x1.3c6f04229a487p-2, 0x1.e6f0de7e4e3d4p-1},    // 51
    {0x1.2457f92e40724p-2, 0x1.eab0eec56285p-1},     // 52
    {0x1.0c137edb96139p-2, 0x1.ee24bc1a10dap-1},     // 53
    {0x1.e74ab56052ae3p-3, 0x1.f14bbd20d7b8ep-1},    // 54
    {0x1.b622b1565cfep-3, 0x1.f425746dbedep-1},      // 55
    {0x1.84b6955cded68p-3, 0x1.f6b17097d561ap-1},    // 56
    {0x1.530e0fcca1f1cp-3, 0x1.f8ef4c4ad1ea8p-1},    // 57
    {0x1.2130d8620bbp-3, 0x1.fadeae56d23adp-1},      // 58
    {0x1.de4d5e141a742p-4, 0x1.fc7f49be37a38p-1},    // 59
    {0x1.79eeb55b9b9d2p-4, 0x1.fdd0ddc19e37fp-1},    // 60
    {0x1.15554ffa7e335p-4, 0x1.fed335e9ece4bp-1},    // 61
    {0x1.6121a0e32f1dcp-5, 0x1.ff862a107cd98p-1},    // 62
    {0x1.2ec37fd28380ep-6, 0x1.ffe99e6557029p-1},    // 63
    {-0x1.93ad404e17312p-8, 0x1.fffd837386979p-1},   // 64
    {-0x1.f88a70bd88659p-6, 0x1.ffc1d6238016p-1},    // 65
    {-0x1.c5ed93b6abd92p-5, 0x1.ff369fbb9c45ap-1},   // 66
    {-0x1.47a7b16526c76p-4, 0x1.fe5bf5dea7359p-1},   // 67
    {-0x1.ac25aca4ad0a2p-4, 0x1.fd31fa88836a3p-1},   // 68
    {-0x1.08308eade7964p-3, 0x1.fbb8dc08e1c1fp-1},   // 69
    {-0x1.3a2537d1f325cp-3, 0x1.f9f0d4fc0ee33p-1},   // 70
    {-0x1.6be90e2cc3a42p-3, 0x1.f7da2c41d7523p-1},   // 71
    {-0x1.9d7455c328185p-3, 0x1.f57534f28398p-1},    // 72
    {-0x1.cebf5b642ce24p-3, 0x1.f2c24e51ee323p-1},   // 73
    {-0x1.ffc275db76c8ap-3, 0x1.efc1e3c0b54c8p-1},   // 74
    {-0x1.183b0391085b7p-2, 0x1.ec746cab8a911p-1},   // 75
    {-0x1.30693ec6be5c8p-2, 0x1.e8da6c78a3a82p-1},   // 76
    {-0x1.48682a7e6c97p-2, 0x1.e4f472734e497p-1},    // 77
    {-0x1.60340c01f5b36p-2, 0x1.e0c319b5ab0a3p-1},   // 78
    {-0x1.77c93089f08d2p-2, 0x1.dc47091092613p-1},   // 79
    {-0x1.8f23edd0cd5bp-2, 0x1.d780f2f1a79c5p-1},    // 80
    {-0x1.a640a2a4a85a2p-2, 0x1.d27195479dd14p-1},   // 81
    {-0x1.bd1bb777b3542p-2, 0x1.cd19b964b318ap-1},   // 82
    {-0x1.d3b19eef1f95fp-2, 0x1.c77a33df66a87p-1},   // 83
    {-0x1.e9fed6707217p-2, 0x1.c193e4716eac8p-1},    // 84
    {-0x1.ffffe6ad2bdfp-2, 0x1.bb67b5d4f2fefp-1},    // 85
    {-0x1.0ad8b216587cep-1, 0x1.b4f69da012269p-1},   // 86
    {-0x1.1587f7ea2c3ffp-1, 0x1.ae419c1eb649ap-1},   // 87
    {-0x1.200c1bb6c84c5p-1, 0x1.a749bc2ac0006p-1},   // 88
    {-0x1.2a637b1500cd8p-1, 0x1.a01013028d397p-1},   // 89
    {-0x1.348c7a92cddcdp-1, 0x1.9895c01de2a4ap-1},   // 90
    {-0x1.3e8585f33d89bp-1, 0x1.90dbed013e511p-1},   // 91
    {-0x1.484d106d471f5p-1, 0x1.88e3cd0f9a755p-1},   // 92
    {-0x1.51e194e975e3cp-1, 0x1.80ae9d5aa78e2p-1},   // 93
    {-0x1.5b41963e61bcbp-1, 0x1.783da4718542ep-1},   // 94
    {-0x1.646b9f6bec543p-1, 0x1.6f92322e01b5cp-1},   // 95
    {-0x1.6d5e43d539872p-1, 0x1.66ad9f8067242p-1},   // 96
    {-0x1.76181f795a1bp-1, 0x1.5d914e39dff53p-1},    // 97
    {-0x1.7e97d72a9fedfp-1, 0x1.543ea8d579896p-1},   // 98
    {-0x1.86dc18c49305p-1, 0x1.4ab7223fce58bp-1},    // 99
    {-0x1.8ee39b607f1a4p-1, 0x1.40fc359d601e1p-1},   // 100
    {-0x1.96ad1f88917a1p-1, 0x1.370f660fab0a7p-1},   // 101
    {-0x1.9e376f697f429p-1, 0x1.2cf23e78fb22ep-1},   // 102
    {-0x1.a5815f02ac4c9p-1, 0x1.22a6513f0d25dp-1},   // 103
    {-0x1.ac89cc54cb402p-1, 0x1.182d380c84822p-1},   // 104
    {-0x1.b34f9f8eef988p-1, 0x1.0d88939140174p-1},   // 105
    {-0x1.b9d1cb3a0a947p-1, 0x1.02ba0b4197a24p-1},   // 106
    {-0x1.c00f4c62cc527p-1, 0x1.ef869a2917d49p-2},   // 107
    {-0x1.c6072ac1e293cp-1, 0x1.d94c1a81e7cd6p-2},   // 108
    {-0x1.cbb878e28ee81p-1, 0x1.c2c80bf36280cp-2},   // 109
    {-0x1.d12254478e402p-1, 0x1.abfdee51ed72fp-2},   // 110
    {-0x1.d643e58e4c2dcp-1, 0x1.94f14c55564c8p-2},   // 111
    {-0x1.db1c60905c554p-1, 0x1.7da5bb0be79ccp-2},   // 112
    {-0x1.dfab048334df4p-1, 0x1.661ed94be248dp-2},   // 113
    {-0x1.e3ef1c1624fbep-1, 0x1.4e604f2371d2dp-2},   // 114
    {-0x1.e7e7fd8e82ce2p-1, 0x1.366dcd4731decp-2},   // 115
    {-0x1.eb950ae20c5f3p-1, 0x1.1e4b0c7f5b8bep-2},   // 116
    {-0x1.eef5b1cf77808p-1, 0x1.05fbcd13b1771p-2},   // 117
    {-0x1.f2096bf52cca3p-1, 0x1.db07ac6c82d5ap-3},   // 118
    {-0x1.f4cfbee62a2e9p-1, 0x1.a9cdeada25d65p-3},   // 119
    {-0x1.f7483c3d09e37p-1, 0x1.7851fbf5b3f84p-3},   // 120
    {-0x1.f97281ad2aab8p-1, 0x1.469b908d8b50dp-3},   // 121
    {-0x1.fb4e3911f6d64p-1, 0x1.14b2628703dbap-3},   // 122
    {-0x1.fcdb187c47964p-1, 0x1.c53c675613524p-4},   // 123
    {-0x1.fe18e23de2986p-1, 0x1.60cd98e2fa575p-4},   // 124
    {-0x1.ff0764f31014p-1, 0x1.f84feb2e26965p-5},    // 125
    {-0x1.ffa67b8a47d5dp-1, 0x1.2eb643b487026p-5},   // 126
    {-0x1.fff60d49f4145p-1, 0x1.93b6415d2a8bdp-7},   // 127
    {-0x1.fff60dd44928ap-1, -0x1.93ab4a6e2037cp-7},  // 128
    {-0x1.ffa67d2931932p-1, -0x1.2eb38665d4052p-5},  // 129
    {-0x1.ff0767a64dfe4p-1, -0x1.f84d2eb981e17p-5},  // 130
    {-0x1.fe18e60509416p-1, -0x1.60cc3b4c1d819p-4},  // 131
    {-0x1.fcdb1d56c0ae6p-1, -0x1.c53b0a9900f82p-4},  // 132
    {-0x1.fb4e3eff0143ap-1, -0x1.14b1b4b079804p-3},  // 133
    {-0x1.f97288abdaa82p-1, -0x1.469ae35a04354p-3},  // 134
    {-0x1.f748444c49222p-1, -0x1.78514f801b31fp-3},  // 135
    {-0x1.f4cfc804b8058p-1, -0x1.a9cd3f3d48fbdp-3},  // 136
    {-0x1.f20976219e655p-1, -0x1.db0701c30dca8p-3},  // 137
    {-0x1.eef5bd083819ep-1, -0x1.05fb7845ede0ep-2},  // 138
    {-0x1.eb9517255d7dap-1, -0x1.1e4ab845bcf3ep-2},  // 139
    {-0x1.e7e80ada7c8abp-1, -0x1.366d79aecf4d8p-2},  // 140
    {-0x1.e3ef2a68b64ep-1, -0x1.4e5ffc3949412p-2},   // 141
    {-0x1.dfab13da23ee8p-1, -0x1.661e871cd69cp-2},   // 142
    {-0x1.db1c70e946d21p-1, -0x1.7da569a4bea6p-2},   // 143
    {-0x1.d643f6e6a7b0ap-1, -0x1.94f0fbc2b6cadp-2},  // 144
    {-0x1.d122669ca8ae1p-1, -0x1.abfd9ea05d1e9p-2},  // 145
    {-0x1.cbb88c318ede4p-1, -0x1.c2c7bd2f44179p-2},  // 146
    {-0x1.c6073f07c7d92p-1, -0x1.d94bccb77924fp-2},  // 147
    {-0x1.c00f619c704e9p-1, -0x1.ef864d646ff4fp-2},  // 148
    {-0x1.b9d1e16420ccap-1, -0x1.02b9e5681e44p-1},   // 149
    {-0x1.b34fb6a606345p-1, -0x1.0d886e4683316p-1},  // 150
    {-0x1.ac89e4554b914p-1, -0x1.182d13564fcd7p-1},  // 151
    {-0x1.a58177e8db5ddp-1, -0x1.22a62d2315456p-1},  // 152
    {-0x1.9e3789317e6cfp-1, -0x1.2cf21afcdcc0bp-1},  // 153
    {-0x1.96ad3a2e5efdcp-1, -0x1.370f4338e9f92p-1},  // 154
    {-0x1.8ee3b6dff6bedp-1, -0x1.40fc1371667cdp-1},  // 155
    {-0x1.86dc35196ebdbp-1, -0x1.4ab700c3ebbbfp-1},  // 156
    {-0x1.7e97f4507883fp-1, -0x1.543e880ee227ap-1},  // 157
    {-0x1.76183d6ba7dcbp-1, -0x1.5d912e2dabd7bp-1},  // 158
    {-0x1.6d5e628f54fc1p-1, -0x1.66ad8033915c8p-1},  // 159
    {-0x1.646bbee90ef67p-1, -0x1.6f9213a56797cp-1},  // 160
    {-0x1.5b41b679a6b6cp-1, -0x1.783d86b1e5a2fp-1},  // 161
    {-0x1.51e1b5dddad38p-1, -0x1.80ae8068a204p-1},   // 162
    {-0x1.484d3215acdd5p-1, -0x1.88e3b0efaea4bp-1},  // 163
    {-0x1.3e85a84a68f45p-1, -0x1.90dbd1b7cb36bp-1},  // 164
    {-0x1.348c9d9368a9p-1, -0x1.9895a5af25e7fp-1},   // 165
    {-0x1.2a639eb99a5b5p-1, -0x1.a00ff972a2841p-1},  // 166
    {-0x1.200c3ff9d67e3p-1, -0x1.a749a37da05afp-1},  // 167
    {-0x1.15881cc60c586p-1, -0x1.ae418458377d2p-1},  // 168
    {-0x1.0ad8d7854ffebp-1, -0x1.b4f686c3e624p-1},   // 169
    {-0x1.00001952d380bp-1, -0x1.bb679fe6a74c6p-1},  // 170
    {-0x1.e9ff2377aab95p-2, -0x1.c193cf746bd85p-1},  // 171
    {-0x1.d3b1ecf91d082p-2, -0x1.c77a1fd6efc03p-1},  // 172
    {-0x1.bd1c067854acep-2, -0x1.cd19a653e528dp-1},  // 173
    {-0x1.a640f28fa65aap-2, -0x1.d27183316f68dp-1},  // 174
    {-0x1.8f243e99bc5a5p-2, -0x1.d780e1d8e8564p-1},  // 175
    {-0x1.77c9822442631p-2, -0x1.dc46f8f7ea757p-1},  // 176
    {-0x1.60345e60fbaadp-2, -0x1.e0c30a9f9ae41p-1},  // 177
    {-0x1.48687d95596bap-2, -0x1.e4f464622e234p-1},  // 178
    {-0x1.30699288a8332p-2, -0x1.e8da5f6ea32eap-1},  // 179
    {-0x1.183b57f0eac6ap-2, -0x1.ec7460aab08c1p-1},  // 180
    {-0x1.ffc31fbcf2d3dp-3, -0x1.efc1d8cadf4e6p-1},  // 181
    {-0x1.cec0064cf9254p-3, -0x1.f2c24468d04dcp-1},  // 182
    {-0x1.9d750198b4ac4p-3, -0x1.f5752c17a81c8p-1},  // 183
    {-0x1.6be9bad45bd4ap-3, -0x1.f7da24769e8e4p-1},  // 184
    {-0x1.3a25e530c1977p-3, -0x1.f9f0ce41aeee1p-1},  // 185
    {-0x1.08313ca8fa79cp-3, -0x1.fbb8d660664bp-1},   // 186
    {-0x1.ac27099d477bap-4, -0x1.fd31f5f2cd8fbp-1},  // 187
    {-0x1.47a90f29f97cfp-4, -0x1.fe5bf25c6d619p-1},  // 188
    {-0x1.c5f0506c099b5p-5, -0x1.ff369d4d6a116p-1},  // 189
    {-0x1.f88feba5e6dfdp-6, -0x1.ffc1d4c9b634bp-1},  // 190
    {-0x1.93c32e7df971dp-8, -0x1.fffd832e5ac6fp-1},  // 191
    {0x1.2ebe047d135c1p-6, -0x1.ffe99f34d402ap-1},   // 192
    {0x1.611ee3c0c83acp-5, -0x1.ff862bf4826b1p-1},   // 193
    {0x1.1553f1e3ef33ap-4, -0x1.fed338e22fce3p-1},   // 194
    {0x1.79ed57f619e9cp-4, -0x1.fdd0e1cda8511p-1},   // 195
    {0x1.de4c0195f35a6p-4, -0x1.fc7f4edd67e7dp-1},   // 196
    {0x1.21302ab1ba1c3p-3, -0x1.fadeb4885ce28p-1},   // 197
    {0x1.530d62c610d57p-3, -0x1.f8ef538dc08a4p-1},   // 198
    {0x1.84b5e91af24f1p-3, -0x1.f6b178eb0710ap-1},   // 199
    {0x1.b62205f3da945p-3, -0x1.f4257dcfe8637p-1},   // 200
    {0x1.e74a0af7dd35ap-3, -0x1.f14bc79083bebp-1},   // 201
    {0x1.0c132a319fcc3p-2, -0x1.ee24c795a0275p-1},   // 202
    {0x1.2457a51bb71b7p-2, -0x1.eab0fb4b0c3edp-1},   // 203
    {0x1.3c6eb0b48ed95p-2, -0x1.e6f0ec0c202cep-1},   // 204
    {0x1.54548e86343bp-2, -0x1.e2e52f0e64a9ep-1},    // 205
    {0x1.6c0587bf5d50cp-2, -0x1.de8e654a62767p-1},   // 206
    {0x1.837dedc72ed57p-2, -0x1.d9ed3b629ddf5p-1},   // 207
    {0x1.9aba1acfbaee9p-2, -0x1.d5026988c22eep-1},   // 208
    {0x1.b1b6726722206p-2, -0x1.cfceb3610136bp-1},   // 209
    {0x1.c86f62073fd5ep-2, -0x1.ca52e7e3ab666p-1},   // 210
    {0x1.dee161a3cc324p-2, -0x1.c48fe13d05297p-1},   // 211
    {0x1.f508f436dd1bcp-2, -0x1.be8684ab5e883p-1},   // 212
    {0x1.05715425d84c5p-1, -0x1.b837c25b72565p-1},   // 213
    {0x1.10358c43d57f6p-1, -0x1.b1a4954312734p-1},   // 214
    {0x1.1acf7618b9ca9p-1, -0x1.aace02fa26f01p-1},   // 215
    {0x1.253d6bdb0d62bp-1, -0x1.a3b51b920621ap-1},   // 216
    {0x1.2f7dce961a87fp-1, -0x1.9c5af96b2bf92p-1},   // 217
    {0x1.398f066a6b36bp-1, -0x1.94c0c1095731ep-1},   // 218
    {0x1.436f82cd2d0d9p-1, -0x1.8ce7a0e61323dp-1},   // 219
    {0x1.4d1dbac67185bp-1, -0x1.84d0d141b550ap-1},   // 220
    {0x1.56982d2e40d8p-1, -0x1.7c7d93f2d5f63p-1},    // 221
    {0x1.5fdd60e8760bdp-1, -0x1.73ef34344b336p-1},   // 222
    {0x1.68ebe51f5ae7fp-1, -0x1.6b270671ae821p-1},   // 223
    {0x1.71c2517cfaa51p-1, -0x1.622668127488cp-1},   // 224
    {0x1.7a5f466322746p-1, -0x1.58eebf439f82fp-1},   // 225
    {0x1.82c16d2207387p-1, -0x1.4f817ac0149dap-1},   // 226
    {0x1.8ae7782d87d82p-1, -0x1.45e011979d0a8p-1},   // 227
    {0x1.92d0235103fc7p-1, -0x1.3c0c02f49b8aap-1},   // 228
    {0x1.9a7a33e1bf1b3p-1, -0x1.3206d5e07f925p-1},   // 229
    {0x1.a1e478efc7ff4p-1, -0x1.27d21906ff40dp-1},   // 230
    {0x1.a90dcb755d393p-1, -0x1.1d6f62782197dp-1},   // 231
    {0x1.aff50e84c70dep-1, -0x1.12e04f6922a4cp-1},   // 232
    {0x1.b6992f749fd48p-1, -0x1.082683f43b538p-1},   // 233
    {0x1.bcf9260a83cf3p-1, -0x1.fa8755aeadfd9p-2},   // 234
    {0x1.c313f4a421ed1p-1, -0x1.e472ea6381985p-2},   // 235
    {0x1.c8e8a85ea706ap-1, -0x1.ce133481a66dp-2},    // 236
    {0x1.ce76593c7d7dp-1, -0x1.b76bae37685acp-2},    // 237
    {0x1.d3bc2a495b58ap-1, -0x1.a07fdcdc50e1bp-2},   // 238
    {0x1.d8b949bc995p-1, -0x1.8953506511c57p-2},     // 239
    {0x1.dd6cf119cd5dfp-1, -0x1.71e9a2d5c96bap-2},   // 240
    {0x1.e1d6654fa3da3p-1, -0x1.5a4677b2b6e8ep-2},   // 241
    {0x1.e5f4f6d4f2428p-1, -0x1.426d7b6f74216p-2},   // 242
    {0x1.e9c801c3ff35bp-1, -0x1.2a6262dccc60fp-2},   // 243
    {0x1.ed4eedf3fb601p-1, -0x1.1228ea95462d6p-2},   // 244
    {0x1.f0892f10a764cp-1, -0x1.f389acd0ee79ap-3},   // 245
    {0x1.f37644b023164p-1, -0x1.c273e18a7354cp-3},   // 246
    {0x1.f615ba66e29abp-1, -0x1.91181445b3771p-3},   // 247
    {0x1.f86727d9c662fp-1, -0x1.5f7df0d2a71f6p-3},   // 248
    {0x1.fa6a30ce53236p-1, -0x1.2dad2cb170c68p-3},   // 249
    {0x1.fc1e853907498p-1, -0x1.f75b0bbf4c57ep-4},   // 250
    {0x1.fd83e149cbb33p-1, -0x1.930d83488f5bfp-4},   // 251
    {0x1.fe9a0d767dbaep-1, -0x1.2e8156b52b237p-4},   // 252
    {0x1.ff60de8390f31p-1, -0x1.938c4cefce2c2p-5},   // 253
    {0x1.ffd8358ac73abp-1, -0x1.93ae694854541p-6},   // 254
    {0x1.fffffffffe1f1p-1, -0x1.5ee4b27919f48p-20},  // 255
}};

}  // namespace modelforge
