// The save record declared as a .NET program would declare it, and a small driver around the
// runtime's own binary formatter: the interop test and the save benchmark run it as a peer.
//   write DIR CASE...   writes DIR/peer-CASE.bin for each named record
//   check DIR CASE...   reads DIR/ours-CASE.bin and compares every field with the named record
//   bench N             times N encodes and N decodes of the default record
// The assembly must be built under the module name our files carry (mcs -out:NAME.exe).
using System;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable] public class PlayerData {
  public int PlayerCoins;
  public PlayerData(int Coins) { PlayerCoins = Coins; }
}

[Serializable] public class CharacterData {
  public int CurrentCharacter;
  public CharacterData(int currentcharacter) { CurrentCharacter = currentcharacter; }
}

[Serializable] public class WeaponSelectionData {
  public string Name = "Weapon";
  public bool unlock;
  public WeaponSelectionData(bool isunlock) { unlock = isunlock; }
}

[Serializable] public class WeaponCategoriesData {
  public WeaponSelectionData[] Weapon;
  public WeaponCategoriesData(int size) { Weapon = new WeaponSelectionData[size]; }
}

[Serializable] public class WeaponData {
  public int CurrentLightWeapon;
  public int CurrentHeavyWeapon;
  public int CurrentRangedWeapon;
  public WeaponCategoriesData[] m_Weapons;
}

[Serializable] public class LevelData {
  public string LevelSceneName;
  public bool Unlock;
  public LevelData(string sceneName, bool isUnlock) { LevelSceneName = sceneName; Unlock = isUnlock; }
}

[Serializable] public class EpisodeData {
  public int EpisodeTotalLevel;
  public bool Unlock;
  public LevelData[] m_LevelData;
  public EpisodeData(int TotalLevel, bool isUnlock) {
    EpisodeTotalLevel = TotalLevel;
    Unlock = isUnlock;
    m_LevelData = new LevelData[TotalLevel];
  }
}

[Serializable] public class GameData {
  public PlayerData m_PlayerData;
  public CharacterData m_CharacterData;
  public WeaponData m_WeaponData;
  public int CurrentEpisode;
  public int CurrentLevel;
  public EpisodeData[] m_EpisodeData;

  public GameData() {
    m_PlayerData = new PlayerData(0);
    m_CharacterData = new CharacterData(0);
    m_WeaponData = new WeaponData();
    m_WeaponData.m_Weapons = new WeaponCategoriesData[2];
    for (int c = 0; c < 2; c++) {
      m_WeaponData.m_Weapons[c] = new WeaponCategoriesData(5);
      for (int w = 0; w < 5; w++) m_WeaponData.m_Weapons[c].Weapon[w] = new WeaponSelectionData(w == 0);
    }
    m_EpisodeData = new EpisodeData[1];
    m_EpisodeData[0] = new EpisodeData(10, true);
    for (int l = 0; l < 10; l++) m_EpisodeData[0].m_LevelData[l] = new LevelData("Level" + (l + 1), l == 0);
  }
}

public static class SavePeer {
  // The same records are built by the C++ interop test under the same names.
  static GameData Case(string name) {
    GameData d = new GameData();
    LevelData[] levels = d.m_EpisodeData[0].m_LevelData;
    switch (name) {
      case "default":
        break;
      case "unicode":
        levels[0].LevelSceneName = "Уровень 1";
        levels[1].LevelSceneName = "关卡二 \U0001F354";
        levels[2].LevelSceneName = "";
        levels[3].LevelSceneName = "nul\0inside";
        levels[4].LevelSceneName = new string('x', 300);
        d.m_WeaponData.m_Weapons[0].Weapon[1].Name = "Épée";
        d.m_WeaponData.m_Weapons[1].Weapon[0].Name = "剣";
        break;
      case "extremes":
        d.m_PlayerData.PlayerCoins = int.MaxValue;
        d.m_CharacterData.CurrentCharacter = int.MinValue;
        d.CurrentEpisode = -1;
        d.CurrentLevel = int.MaxValue;
        d.m_WeaponData.CurrentLightWeapon = int.MinValue;
        d.m_WeaponData.CurrentHeavyWeapon = -1;
        d.m_WeaponData.CurrentRangedWeapon = int.MaxValue;
        d.m_EpisodeData[0].EpisodeTotalLevel = int.MinValue;
        break;
      case "empty":
        d.m_EpisodeData = new EpisodeData[0];
        d.m_WeaponData.m_Weapons[1].Weapon = new WeaponSelectionData[0];
        break;
      case "nulls":
        d.m_CharacterData = null;
        d.m_WeaponData.m_Weapons[0].Weapon[2] = null;
        d.m_WeaponData.m_Weapons[1].Weapon[4].Name = null;
        levels[4] = levels[5] = levels[6] = null;
        levels[8] = null;
        levels[9].LevelSceneName = null;
        EpisodeData noLevels = new EpisodeData(0, false);
        noLevels.m_LevelData = null;
        d.m_EpisodeData = new EpisodeData[] { d.m_EpisodeData[0], null, new EpisodeData(3, false), noLevels };
        break;
      case "lengths":
        // Each side of a boundary of the 7-bit length prefix: one byte up to 127, two up to 16,383.
        levels[0].LevelSceneName = new string('a', 127);
        levels[1].LevelSceneName = new string('b', 128);
        levels[2].LevelSceneName = new string('c', 16383);
        levels[3].LevelSceneName = new string('d', 16384);
        break;
      case "many":
        d.m_EpisodeData[0] = new EpisodeData(300, true);
        d.m_EpisodeData[0].m_LevelData[299] = new LevelData("Last", true);
        for (int l = 0; l < 20; l++) d.m_EpisodeData[0].m_LevelData[l] = new LevelData("Kitchen", l % 2 == 0);
        break;
      default:
        throw new ArgumentException("unknown case " + name);
    }
    return d;
  }

  static string Show(object v) {
    if (v == null) return "null";
    var s = v as string;
    if (s == null) return v.ToString();
    var b = new StringBuilder("\"");
    foreach (char c in s) b.Append(c >= 0x20 && c < 0x7F ? c.ToString() : string.Format("\\u{0:X4}", (int)c));
    return b.Append('"').ToString();
  }

  // The first field where the two graphs differ, or null.
  static string Diff(object expected, object actual, string path) {
    if (expected == null || actual == null)
      return expected == actual ? null : path + ": expected " + Show(expected) + ", got " + Show(actual);
    Type t = expected.GetType();
    if (t != actual.GetType()) return path + ": expected a " + t.Name + ", got a " + actual.GetType().Name;
    if (t.IsArray) {
      var x = (Array)expected;
      var y = (Array)actual;
      if (x.Length != y.Length) return path + ": expected " + x.Length + " entries, got " + y.Length;
      for (int i = 0; i < x.Length; i++) {
        string d = Diff(x.GetValue(i), y.GetValue(i), path + "[" + i + "]");
        if (d != null) return d;
      }
      return null;
    }
    if (t.IsPrimitive || t == typeof(string))
      return expected.Equals(actual) ? null : path + ": expected " + Show(expected) + ", got " + Show(actual);
    foreach (FieldInfo f in t.GetFields(BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance)) {
      string d = Diff(f.GetValue(expected), f.GetValue(actual), path + "." + f.Name);
      if (d != null) return d;
    }
    return null;
  }

  public static int Main(string[] args) {
    var formatter = new BinaryFormatter();
    if (args.Length >= 2 && args[0] == "bench") {
      int n = int.Parse(args[1]);
      var data = new GameData();
      var buffer = new MemoryStream();
      for (int i = 0; i < n / 10 + 1; i++) {  // warm-up
        buffer.SetLength(0);
        formatter.Serialize(buffer, data);
        buffer.Position = 0;
        formatter.Deserialize(buffer);
      }
      var encode = Stopwatch.StartNew();
      for (int i = 0; i < n; i++) {
        buffer.SetLength(0);
        formatter.Serialize(buffer, data);
      }
      encode.Stop();
      byte[] bytes = buffer.ToArray();
      var decode = Stopwatch.StartNew();
      for (int i = 0; i < n; i++) formatter.Deserialize(new MemoryStream(bytes, false));
      decode.Stop();
      double us = 1e6 / Stopwatch.Frequency / n;
      Console.WriteLine("encode_us {0:F3} decode_us {1:F3} bytes {2}", encode.ElapsedTicks * us, decode.ElapsedTicks * us, bytes.Length);
      return 0;
    }
    if (args.Length < 3 || (args[0] != "write" && args[0] != "check")) {
      Console.Error.WriteLine("usage: write DIR CASE... | check DIR CASE... | bench N");
      return 2;
    }
    int failures = 0;
    for (int i = 2; i < args.Length; i++) {
      string name = args[i];
      if (args[0] == "write") {
        using (var file = File.Create(Path.Combine(args[1], "peer-" + name + ".bin"))) formatter.Serialize(file, Case(name));
        continue;
      }
      try {
        object read;
        using (var file = File.OpenRead(Path.Combine(args[1], "ours-" + name + ".bin"))) read = formatter.Deserialize(file);
        string diff = read is GameData ? Diff(Case(name), read, "GameData") : "root is a " + read.GetType().FullName;
        Console.WriteLine(name + (diff == null ? " OK" : " MISMATCH " + diff));
        if (diff != null) failures++;
      } catch (Exception e) {
        Console.WriteLine(name + " FAILED " + e.GetType().Name + ": " + e.Message.Replace('\n', ' '));
        failures++;
      }
    }
    return failures == 0 ? 0 : 1;
  }
}
