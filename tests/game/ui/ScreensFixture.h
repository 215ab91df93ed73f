/*
 * Builds the screens as objects under the HUD canvas, so tests can press their buttons and read
 * what is shown. StartGame is the way in: it stores the level record, makes the game and the
 * bridge, then builds each screen and assigns it to ui. The Make functions also fill luckParts and
 * giftParts with pointers for the tests. Child names and nesting matter, because paths such as
 * Open/COIN/Text are looked up by name.
 */
#pragma once
// The game scene of the fixture plus the lucky box screen, the gift screen and
// the toast, laid out in code and handed to the screen manager.
#include "engine/tween/Tween.h"
#include "game/ui/BoxItem.h"
#include "game/ui/GiftUI.h"
#include "game/ui/LuckBoxUI.h"
#include "game/ui/Tootip.h"
#include "tests/game/GameFixture.h"

namespace pincut::gametest {

// The raw pointers own nothing and belong to the latest MakeLuckBox call, so none may be kept
// across another StartGame.
struct LuckBoxParts {
  std::vector<SceneObject*> keyGet;  // the "Get" of each key slot
  std::vector<BoxItem*> boxes;
  std::shared_ptr<Sprite> coinIcon;
};

struct GiftParts {
  SceneObject* icon = nullptr;  // Open/ICON
  SceneObject* coin = nullptr;  // Open/COIN
  Button* gift = nullptr;       // the closed gift, whose press opens it
  std::vector<Transform*> coins;
  // Positions at build time, matched to coins by index.
  std::vector<vec3> coinHome;
};

class ScreensTest : public GameTest {
 protected:
  // A game on a boss level with the three screens; the first frame has run.
  void StartGame(LevelType kind = LevelType::Boss, int total = 4, int boxes = 9) {
    // The record is not passed to anything: its setters are called for the values they store,
    // which must be in place before MakeGame.
    LevelStruct record;
    record.NowLevelType(kind);
    record.TotalCount(total);
    // Comes before the screens, which hang under hud.canvas and are assigned to ui.
    MakeGame();
    MakeBridge();
    MakeLuckBox(boxes);
    MakeGift();
    MakeTootip();
    Frame();
  }

  void MakeLuckBox(int boxes) {
    // A test may call StartGame repeatedly, and the lists below are only appended to. Without this
    // reset a second scene would list 18 boxes, the first nine from the old one.
    luckParts = LuckBoxParts();
    luckParts.coinIcon = Sprite::Create("ui", vec2(64), vec4(9, 9, 1, 1));
    luckBox = Configured<LuckBoxUI>(
        "LuckBoxUI",
        [&](LuckBoxUI& l) {
          Transform* self = l.transform();
          l.CoinICON = luckParts.coinIcon;
          l.BigGoodsICON = Rect("BigGoodsICON", self, vec2(540, 1500))->gameObject()->AddComponent<Image>();
          l.coinTxt = TextAt("CoinTxt", vec2(540, 1400), self);
          Transform* keys = Object("KeyPanel", self)->transform();
          for (int i = 0; i < 3; ++i)
            luckParts.keyGet.push_back(Object("Get", Object("Key " + std::to_string(i), keys)->transform()));
          l.keyPanel = keys;
          Transform* groups = Object("Groups", self)->transform();
          for (int i = 0; i < boxes; ++i) {
            // Three boxes to a row through integer division: box 4 is in column 1, row 1, at (500,
            // 900).
            Button* b = ButtonAt("Box " + std::to_string(i), vec2(200 + 300 * (i % 3), 600 + 300 * (i / 3)),
                                 vec2(200, 200), groups);
            Object("Close", b->transform());
            Transform* open = Object("Open", b->transform())->transform();
            // COIN and Goods are the two contents an open box can show; both are built, and the
            // active flag tells which one applies.
            TextAt("Text", vec2(0), Object("COIN", open)->transform());
            Rect("Image", Object("Goods", open)->transform(), vec2(0))->gameObject()->AddComponent<Image>();
            luckParts.boxes.push_back(b->gameObject()->AddComponent<BoxItem>());
          }
          l.groups = groups;
          l.normalStyle = Object("NormalStyle", self)->transform();
          SceneObject* video = Object("VedioGetKeyStyle", self);
          l.VedioGetKeyStyle = video->transform();
          l.wachVideoGet3KeyBtn = ButtonAt("WachVideoBtn", vec2(540, 300), vec2(100, 100), video->transform());
          SceneObject* done = Object("DoneStyle", self);
          l.doneStyle = done->transform();
          l.OkBtn = ButtonAt("OkBtn", vec2(540, 300), vec2(100, 100), done->transform());
          // Hangs on the screen itself, so unlike OkBtn it does not depend on which look is
          // active.
          l.NoThanksBtn = ButtonAt("NoThanksBtn", vec2(540, 150), vec2(100, 100), self);
        },
        hud.canvas->transform());
    luckBox->gameObject()->SetActive(false);
    ui->luckBoxUI = luckBox;
  }

  void MakeGift() {
    giftParts = GiftParts();
    // A sibling of the GiftUI object and not its child, so each has its own active flag.
    SceneObject* root = Object("GiftRoot", hud.canvas->transform());
    root->SetActive(false);
    SceneObject* open = Object("GiftOpen", root->transform());
    open->SetActive(false);
    gift = Configured<GiftUI>(
        "GiftUI",
        [&](GiftUI& g) {
          g.root = root;
          g.Open = open;
          giftParts.icon = Object("ICON", open->transform());
          giftParts.coin = Object("COIN", open->transform());
          g.GoodsICON = Rect("GoodsICON", giftParts.icon->transform(), vec2(540, 1000))
                            ->gameObject()
                            ->AddComponent<Image>();
          g.OKBTN = ButtonAt("OKBTN", vec2(540, 300), vec2(100, 100), root->transform());
          g.OPEN_ICON = Object("OpenIcon", open->transform());
          g.OPEN_ICON->SetActive(false);
          Transform* coins = Object("GiftCoins", open->transform())->transform();
          for (int i = 0; i < 4; ++i) {
            SceneObject* c = Object("GiftCoin", coins, vec3(500 + 10 * i, 900, 0));
            c->SetActive(false);
            giftParts.coins.push_back(c->transform());
            // Read while the coins are still where they were placed, at x 500, 510, 520 and 530.
            giftParts.coinHome.push_back(c->transform()->position());
          }
          g.coinGroups = coins;
          // The closed gift is the button that opens it, bound by name as the layout binds it.
          giftParts.gift = g.gameObject()->AddComponent<Button>();
          // The method name is a plain string, so the compiler will not notice if it stops
          // matching.
          giftParts.gift->calls.push_back(UiCall{g.gameObject(), "StartLottery", ""});
        },
        hud.canvas->transform());
    gift->gameObject()->SetActive(false);
    ui->giftUI = gift;
  }

  void MakeTootip() {
    tootip = Configured<Tootip>(
        "Tootip", [&](Tootip& t) { t.msgTxt = TextAt("Msg", vec2(0), t.transform()); }, hud.canvas->transform());
    // The toast is hidden by zero scale and not by its active flag, which is why its tests measure
    // scale.
    tootip->transform()->SetLocalScale(vec3(0));
    ui->tootip = tootip;
  }

  // Owns the pin skins in [from, to] (the catalogue's own defaults stay).
  static void Own(int from, int to) {
    for (int id = from; id <= to; ++id) UserData::SetUnLocked(id);
  }
  // The id is used directly as the index, without a bounds check, so it must lie inside the
  // catalogue.
  std::shared_ptr<Sprite> IconOf(int goodsId) const { return store->goodsData->goodsElements[size_t(goodsId)].ICON; }

  // Reads the child's own flag and ignores its parents, so Open/Goods can be checked while Open is
  // hidden. A missing path also gives false.
  static bool ChildShown(Component* c, const char* path) {
    Transform* t = c->transform()->Find(path);
    return t && t->gameObject()->activeSelf();
  }
  static std::string ChildText(Component* c, const char* path) {
    Transform* t = c->transform()->Find(path);
    Text* text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
    // Tells a missing object or Text apart from one whose text is empty.
    return text ? text->text : "<none>";
  }
  static std::shared_ptr<Sprite> ChildSprite(Component* c, const char* path) {
    Transform* t = c->transform()->Find(path);
    // Null can mean a missing child, a child without an Image, or an Image without a sprite.
    Image* img = t ? t->gameObject()->GetComponent<Image>() : nullptr;
    return img ? img->sprite : nullptr;
  }

  LuckBoxUI* luckBox = nullptr;
  GiftUI* gift = nullptr;
  Tootip* tootip = nullptr;
  LuckBoxParts luckParts;
  GiftParts giftParts;
};

}  // namespace pincut::gametest
