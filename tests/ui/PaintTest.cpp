#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UiTest.h"
#include "ui/Canvas.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/PictureJob.h"
#include "ui/ScaleJob.h"
#include "ui/Shape.h"
#include "ui/Simulate.h"
#include "ui/SpeedButton.h"

namespace {

// A speed button that paints itself, the way the control bar's buttons do.
class TFaceButton : public TSpeedButton {
 public:
  using TSpeedButton::TSpeedButton;
  const char* ClassName() const override { return "TFaceButton"; }
  int paints = 0;

 protected:
  void Paint() override {
    ++paints;
    TCanvas& c = Canvas();
    c.Brush().SetColor(clYellow);
    c.FillRect(Rect(3, 3, Width() - 3, Height() - 3));
    c.Brush().SetStyle(bsClear);
    c.Pen().SetColor(clBlue);
    c.Pen().SetWidth(3);
    c.Rectangle(1, 1, Width() - 1, Height() - 1);
  }
};

// A label that adds a frame to the plain label's painting.
class TFramedLabel : public TLabel {
 public:
  using TLabel::TLabel;

 protected:
  void Paint() override {
    TLabel::Paint();
    Canvas().Brush().SetStyle(bsClear);
    Canvas().Pen().SetColor(clRed);
    Canvas().Rectangle(0, 0, Width(), Height());
  }
};

// A picture whose every pixel differs from its neighbours, so that any wrong sample shows.
QImage Noisy(int w, int h, unsigned seed) {
  QImage picture(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      picture.setPixel(x, y, (static_cast<unsigned>(x) * 2654435761u) ^ (static_cast<unsigned>(y) * seed));
  return picture;
}

class PaintTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 200, 120);
    form->SetColor(clWhite);
  }
  void TearDown() override {
    form.reset();
    UiTest::TearDown();
  }
  std::unique_ptr<TForm> form;
};

TEST_F(PaintTest, DerivedControlsPaintOnTheirCanvas) {
  auto* button = new TFaceButton(form.get());
  button->SetParent(form.get());
  button->SetBounds(10, 10, 60, 30);
  auto* label = new TFramedLabel(form.get());
  label->SetParent(form.get());
  label->SetAutoSize(false);
  label->SetColor(clLime);
  label->SetBounds(100, 10, 50, 30);
  form->Show();
  QImage img = trv::Grab(form.get());
  EXPECT_GT(button->paints, 0);
  EXPECT_EQ(img.pixelColor(10, 25), QColor(0, 0, 255));  // border, 3 pixels from the edge
  EXPECT_EQ(img.pixelColor(12, 25), QColor(0, 0, 255));
  EXPECT_EQ(img.pixelColor(13, 25), QColor(255, 255, 0));  // face
  EXPECT_EQ(img.pixelColor(69, 25), QColor(0, 0, 255));
  EXPECT_EQ(img.pixelColor(100, 20), QColor(255, 0, 0));  // the added frame
  EXPECT_EQ(img.pixelColor(149, 20), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(120, 20), QColor(0, 255, 0));  // the plain label's background
}

// The scaled copy is made in pieces; it must hold the pixels of one smooth draw of the whole
// picture, for shrinking and enlarging, tall and wide, opaque and not.
TEST_F(PaintTest, AScaledCopyHoldsThePixelsOfOneSmoothDraw) {
  struct Case {
    int w, h, toW, toH;
    QImage::Format format;
  };
  for (const Case& c :
       {Case{384, 384, 337, 337, QImage::Format_RGB32}, Case{96, 96, 337, 337, QImage::Format_RGB32},
        Case{300, 500, 97, 200, QImage::Format_RGB32},
        Case{500, 120, 640, 130, QImage::Format_ARGB32_Premultiplied}}) {
    QImage picture(c.w, c.h, c.format);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const unsigned v = (static_cast<unsigned>(x) * 2654435761u) ^ (static_cast<unsigned>(y) * 40503u);
        const int a = c.format == QImage::Format_RGB32 ? 255 : static_cast<int>(v >> 24);
        picture.setPixelColor(x, y, QColor(v & 255, (v >> 8) & 255, (v >> 16) & 255, a));
      }
    QImage whole(c.toW, c.toH, c.format);
    whole.fill(Qt::transparent);
    {
      QPainter painter(&whole);
      painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
      painter.drawImage(whole.rect(), picture);
    }
    const QImage copy = TCanvas::Stretched(picture, c.toW, c.toH);
    EXPECT_EQ(copy, whole) << c.w << "x" << c.h << " to " << c.toW << "x" << c.toH;
  }
}

// A rectangle's 1-pixel solid outline is filled in bands; it must cover the pixels a drawn
// outline covers, for wide and narrow, tall and flat rectangles. (Cut by the image's top-left
// edge, a drawn outline loses its bottom-right corner pixel; the filled one keeps it.)
TEST_F(PaintTest, AThinOutlineCoversThePixelsOfADrawnOne) {
  struct Case {
    int x1, y1, x2, y2;
  };
  for (const Case& c : {Case{0, 0, 4, 672}, Case{10, 10, 90, 30}, Case{5, 5, 7, 7}, Case{3, 8, 5, 40},
                        Case{0, 2, 20, 15}, Case{50, 30, 130, 70}, Case{20, 20, 21, 40}}) {
    auto draw = [&](bool reference) {
      QImage image(100, 60, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      if (reference) {
        painter.fillRect(QRect(c.x1, c.y1, c.x2 - c.x1, c.y2 - c.y1), QColor(0, 255, 0));
        painter.setPen(QPen(QColor(0, 0, 255), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        if (c.x2 - c.x1 >= 1 && c.y2 - c.y1 >= 1)
          painter.drawRect(QRect(c.x1, c.y1, c.x2 - c.x1 - 1, c.y2 - c.y1 - 1));
      } else {
        TCanvas canvas;
        canvas.Attach(&painter);
        canvas.Brush().SetColor(clLime);
        canvas.Pen().SetColor(clBlue);
        canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);
        canvas.Detach();
      }
      return image;
    };
    EXPECT_EQ(draw(false), draw(true)) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
  QImage cut(30, 20, QImage::Format_RGB32);
  cut.fill(Qt::white);
  QPainter painter(&cut);
  TCanvas canvas;
  canvas.Attach(&painter);
  canvas.Brush().SetStyle(bsClear);
  canvas.Pen().SetColor(clBlue);
  canvas.Rectangle(-3, -2, 20, 15);
  canvas.Detach();
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(cut.pixelColor(i, 14), QColor(0, 0, 255)) << i;
    if (i < 15) {
      EXPECT_EQ(cut.pixelColor(19, i), QColor(0, 0, 255)) << i;
    }
  }
  EXPECT_EQ(cut.pixelColor(20, 14), QColor(255, 255, 255));
  EXPECT_EQ(cut.pixelColor(10, 10), QColor(255, 255, 255));
}

// A copy scaled on the worker holds the pixels of one made at once, whichever job is taken
// first; an image control paints its large picture at the size it has when it paints, even when
// the picture or the size changed after the copy was begun.
TEST_F(PaintTest, AScaledCopyFromTheWorkerIsTheSame) {
  const QImage a = Noisy(384, 384, 40503u), b = Noisy(300, 500, 69069u);
  auto first = trv::ScaleJob::Start(a, 337, 337);
  auto second = trv::ScaleJob::Start(b, 180, 300);
  EXPECT_TRUE(first->Scales(a, 337, 337));
  EXPECT_FALSE(first->Scales(a, 337, 336));
  EXPECT_FALSE(first->Scales(b, 337, 337));
  EXPECT_EQ(second->Take(), TCanvas::Stretched(b, 180, 300));
  EXPECT_EQ(first->Take(), TCanvas::Stretched(a, 337, 337));
  EXPECT_EQ(first->Take(), TCanvas::Stretched(a, 337, 337));  // taken again: the same copy

  form->SetBounds(0, 0, 420, 420);
  auto* image = new TImage(form.get());
  image->SetParent(form.get());
  image->SetBounds(0, 0, 337, 337);
  image->SetStretch(true);
  image->Picture().SetImage(a);
  image->SetBounds(0, 0, 300, 310);  // the copy for 337 x 337 is of no use now
  form->Show();
  Application->ProcessMessages();
  QImage expected(420, 420, QImage::Format_RGB32);
  expected.fill(Qt::white);
  {
    QPainter painter(&expected);
    painter.drawImage(0, 0, TCanvas::Stretched(a, 300, 310));
  }
  EXPECT_EQ(trv::Grab(form.get()).convertToFormat(QImage::Format_RGB32), expected);
  image->Picture().SetImage(b);
  Application->ProcessMessages();
  {
    QPainter painter(&expected);
    painter.fillRect(0, 0, 300, 310, Qt::white);
    painter.drawImage(0, 0, TCanvas::Stretched(b, 300, 310));
  }
  EXPECT_EQ(trv::Grab(form.get()).convertToFormat(QImage::Format_RGB32), expected);
}

TEST_F(PaintTest, PanelDrawsItsBevelsInsideItsColour) {
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(10, 10, 100, 50);
  panel->SetColor(TColor(133, 170, 211));
  panel->SetBevelInner(bvLowered);
  form->Show();
  QImage img = trv::Grab(form.get());
  auto at = [&](int x, int y) { return img.pixelColor(10 + x, 10 + y); };
  EXPECT_EQ(at(0, 0), QColor(255, 255, 255));    // outer raised: light top-left
  EXPECT_EQ(at(99, 49), QColor(160, 160, 160));  // dark bottom-right
  EXPECT_EQ(at(1, 20), QColor(160, 160, 160));   // inner lowered: dark top-left
  EXPECT_EQ(at(98, 20), QColor(255, 255, 255));
  EXPECT_EQ(at(50, 5), QColor(133, 170, 211));
}

TEST_F(PaintTest, TransparentLabelShowsWhatLiesBelow) {
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clRed);
  panel->SetBounds(0, 0, 200, 120);
  auto* label = new TLabel(form.get());
  label->SetParent(panel);
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 80, 40);
  label->SetTransparent(true);
  form->Show();
  EXPECT_EQ(trv::Grab(form.get()).pixelColor(80, 45), QColor(255, 0, 0));
  label->SetTransparent(false);  // now it takes its parent's colour... and paints it
  panel->SetColor(clBlue);
  EXPECT_EQ(label->Color(), clBlue);
  EXPECT_EQ(trv::Grab(form.get()).pixelColor(80, 45), QColor(0, 0, 255));
}

// A disabled edit draws its text greyed, whatever its font colour; an enabled one in that colour.
TEST_F(PaintTest, DisabledEditGreysItsText) {
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(10, 10, 150, 40);
  edit->Font().SetSize(20);
  edit->Font().SetColor(clBlack);
  edit->SetText("MMMM");
  form->Show();
  auto blackPixels = [&] {
    QImage img = trv::Grab(edit);
    int n = 0;
    for (int y = 4; y < img.height() - 4; ++y)
      for (int x = 4; x < img.width() - 4; ++x)
        if (qGray(img.pixel(x, y)) < 40) ++n;
    return n;
  };
  EXPECT_GT(blackPixels(), 50);
  edit->SetEnabled(false);
  EXPECT_EQ(blackPixels(), 0);
  edit->SetEnabled(true);
  EXPECT_GT(blackPixels(), 50);
}

}  // namespace

// Counts the paint events of each widget while it is installed.
class PaintLog : public QObject {
 public:
  PaintLog() { QCoreApplication::instance()->installEventFilter(this); }
  ~PaintLog() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints[object];
    return false;
  }
  int Of(TControl* control) const {
    auto it = paints.find(control->Widget());
    return it == paints.end() ? 0 : it->second;
  }
  int Total() const {
    int n = 0;
    for (const auto& [widget, count] : paints) n += count;
    return n;
  }
  std::map<QObject*, int> paints;
};

// What the window system shows of the form: the backing store Qt paints into bit by bit.
QImage OnScreen(TCustomForm* form) {
  QWidget* window = form->Widget()->window();
  return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A change repaints the changed control alone, or for a control that goes away the part of its
// parent beneath it; the window then shows what a painting of everything afresh shows.
struct RepaintCase {
  const char* what;
  std::function<void(TLabel* label, TLabel* seeThrough, TPanel* panel)> change;
  int labelPaints, seeThroughPaints, panelPaints, formPaints;
};

void PrintTo(const RepaintCase& c, std::ostream* os) { *os << c.what; }

class RepaintTest : public PaintTest, public testing::WithParamInterface<RepaintCase> {};

TEST_P(RepaintTest, OnlyWhatChangedIsPaintedAndTheScreenStaysWhole) {
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clRed);
  panel->SetBounds(10, 10, 180, 100);
  auto* label = new TLabel(form.get());
  label->SetParent(panel);
  label->SetColor(clYellow);
  label->SetCaption("12:00");
  label->SetLeft(10);
  auto* seeThrough = new TLabel(form.get());
  seeThrough->SetParent(panel);
  seeThrough->SetTransparent(true);
  seeThrough->SetCaption("pod spodem");
  seeThrough->SetBounds(10, 60, seeThrough->Width(), seeThrough->Height());
  form->Show();
  Application->ProcessMessages();
  const RepaintCase& c = GetParam();
  PaintLog log;
  c.change(label, seeThrough, panel);
  Application->ProcessMessages();
  EXPECT_EQ(log.Of(label), c.labelPaints);
  EXPECT_EQ(log.Of(seeThrough), c.seeThroughPaints);
  EXPECT_EQ(log.Of(panel), c.panelPaints);
  EXPECT_EQ(log.Of(form.get()), c.formPaints);
  EXPECT_EQ(OnScreen(form.get()), trv::Grab(form.get()).convertToFormat(QImage::Format_RGB32));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RepaintTest,
    testing::Values(RepaintCase{"caption", [](TLabel* l, TLabel*, TPanel*) { l->SetCaption("12:01"); }, 1, 0,
                                0, 0},
                    RepaintCase{"hide", [](TLabel* l, TLabel*, TPanel*) { l->Hide(); }, 0, 0, 1, 0},
                    RepaintCase{"hide and show",
                                [](TLabel* l, TLabel*, TPanel*) {
                                  l->Hide();
                                  l->Show();
                                },
                                1, 0, 0, 0},
                    // What shows through a transparent label is painted beneath it first.
                    RepaintCase{"see-through caption",
                                [](TLabel*, TLabel* t, TPanel*) { t->SetCaption("inny"); }, 0, 1, 1, 0}),
    [](const testing::TestParamInfo<RepaintCase>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ' || ch == '-') ch = '_';
      return name;
    });

// A picture that covers its image control hides the parent beneath it; once it no longer covers
// it (smaller and centred, its control grown, a picture with transparency), the parent is
// painted there again.
TEST_F(PaintTest, AnImageHidesItsParentOnlyWhereItsPictureCovers) {
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clRed);
  panel->SetBounds(10, 10, 180, 100);
  auto* image = new TImage(form.get());
  image->SetParent(panel);
  image->SetBounds(10, 10, 60, 60);
  image->SetCenter(true);
  auto picture = [](int side, QImage::Format format, QColor colour) {
    QImage p(side, side, format);
    p.fill(colour);
    return p;
  };
  image->Picture().SetImage(picture(60, QImage::Format_RGB32, Qt::blue));
  form->Show();
  Application->ProcessMessages();
  const auto shown = [&] { return trv::Grab(form.get()).convertToFormat(QImage::Format_RGB32); };
  {
    PaintLog log;
    image->Picture().SetImage(picture(60, QImage::Format_RGB32, Qt::green));
    Application->ProcessMessages();
    EXPECT_EQ(log.Of(image), 1);
    EXPECT_EQ(log.Of(panel), 0);
    EXPECT_EQ(OnScreen(form.get()), shown());
  }
  const std::vector<std::pair<const char*, std::function<void()>>> uncovering = {
      {"smaller picture", [&] { image->Picture().SetImage(picture(30, QImage::Format_RGB32, Qt::blue)); }},
      {"covering again", [&] { image->Picture().SetImage(picture(60, QImage::Format_RGB32, Qt::green)); }},
      {"control grown", [&] { image->SetBounds(10, 10, 80, 80); }},
      {"stretched", [&] { image->SetStretch(true); }},
      {"transparent picture",
       [&] {
         image->Picture().SetImage(picture(60, QImage::Format_ARGB32_Premultiplied, QColor(0, 0, 255, 80)));
       }},
  };
  for (const auto& [what, change] : uncovering) {
    change();
    Application->ProcessMessages();
    EXPECT_EQ(OnScreen(form.get()), shown()) << what;
  }
}

// A filled rectangle shape hides the parent beneath it; a shape that leaves pixels of its bounds
// out (no brush, no pen at all, a wide dashed pen, an ellipse) lets the parent be painted there.
TEST_F(PaintTest, AFilledRectangleShapeHidesItsParent) {
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clRed);
  panel->SetBounds(10, 10, 180, 100);
  auto* shape = new TShape(form.get());
  shape->SetParent(panel);
  shape->SetBounds(10, 10, 60, 60);
  shape->Brush().SetColor(clBlue);
  form->Show();
  Application->ProcessMessages();
  const auto shown = [&] { return trv::Grab(form.get()).convertToFormat(QImage::Format_RGB32); };
  {
    PaintLog log;
    shape->Brush().SetColor(clGreen);
    Application->ProcessMessages();
    EXPECT_EQ(log.Of(shape), 1);
    EXPECT_EQ(log.Of(panel), 0);
    EXPECT_EQ(OnScreen(form.get()), shown());
  }
  struct Step {
    const char* what;
    std::function<void()> change;
    bool parentPainted;
  };
  const std::vector<Step> steps = {
      {"clear brush", [&] { shape->Brush().SetStyle(bsClear); }, true},
      {"filled again", [&] { shape->Brush().SetColor(clYellow); }, false},
      {"no pen", [&] { shape->Pen().SetWidth(0); }, true},
      {"wide solid pen", [&] { shape->Pen().SetWidth(4); }, false},
      {"wide dashed pen", [&] { shape->Pen().SetStyle(psDash); }, true},
      {"thin dashed pen", [&] { shape->Pen().SetWidth(1); }, false},
      {"ellipse", [&] { shape->SetShape(stEllipse); }, true},
  };
  for (const auto& [what, change, parentPainted] : steps) {
    PaintLog log;
    change();
    Application->ProcessMessages();
    EXPECT_EQ(log.Of(panel) > 0, parentPainted) << what;
    EXPECT_EQ(OnScreen(form.get()), shown()) << what;
  }
}

// A rectangle without a brush is only its outline: showing or hiding it repaints the band its
// pen covers and nothing inside, and a click inside the band reaches what lies beneath. The
// window's word frames are such outlines behind their words.
TEST_F(PaintTest, AnOutlineOwnsOnlyTheBandItsPenCovers) {
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clRed);
  panel->SetBounds(10, 10, 180, 100);
  auto* frame = new TShape(form.get());
  frame->SetParent(panel);
  frame->Brush().SetStyle(bsClear);
  frame->Pen().SetColor(clBlue);
  frame->Pen().SetWidth(7);
  frame->SetBounds(20, 20, 120, 60);
  auto* word = new TLabel(form.get());
  word->SetParent(panel);
  word->SetAutoSize(false);
  word->SetColor(clYellow);
  word->SetCaption("kot");
  word->SetBounds(27, 27, 106, 46);
  frame->SendToBack();
  form->Show();
  Application->ProcessMessages();
  const auto shown = [&] { return trv::Grab(form.get()).convertToFormat(QImage::Format_RGB32); };
  const QImage framed = shown();
  EXPECT_EQ(framed.pixelColor(10 + 20 + 3, 10 + 40), QColor(0, 0, 255));
  for (const bool visible : {false, true}) {
    PaintLog log;
    frame->SetVisible(visible);
    Application->ProcessMessages();
    EXPECT_EQ(log.Of(word), 0) << visible;
    EXPECT_EQ(log.Of(panel), 1) << visible;
    EXPECT_EQ(OnScreen(form.get()), shown()) << visible;
  }
  EXPECT_EQ(shown(), framed);
  // Moved in front of the word, the outline still lets a click inside reach the word.
  int wordClicks = 0, frameClicks = 0;
  word->OnClick = [&](TObject*) { ++wordClicks; };
  frame->OnClick = [&](TObject*) { ++frameClicks; };
  frame->BringToFront();
  trv::ClickAt(panel, 80, 50);
  trv::ClickAt(panel, 22, 50);
  EXPECT_EQ(wordClicks, 1);
  EXPECT_EQ(frameClicks, 1);
  // With a brush it is a filled rectangle again: the whole of it is its own.
  frame->Brush().SetColor(clGreen);
  trv::ClickAt(panel, 80, 50);
  EXPECT_EQ(frameClicks, 2);
  EXPECT_EQ(wordClicks, 1);
}

// A picture made on the worker is the picture its maker made, and the copy asked for in time,
// scaled by the worker and the taker together, has the pixels of a scaling done here; a copy asked
// for too late, or of another size, is made here. A job that is never queued is made by whoever
// takes it. A maker that fails gives its stand-in and its reason (once); one that makes the wrong
// size gives a black picture of the promised size.
TEST_F(PaintTest, APictureMadeOnTheWorkerIsTheMakersPictureAndItsCopyTheSame) {
  const QImage a = Noisy(384, 384, 40503u);
  std::atomic<bool> go{false};
  auto made = trv::PictureJob::Start(
      [&](std::string&) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!go && std::chrono::steady_clock::now() < until) {
        }
        return a;
      },
      384, 384);
  EXPECT_TRUE(made->AlsoScale(300, 300));
  EXPECT_TRUE(made->AlsoScale(337, 337));  // the later size counts
  go = true;
  EXPECT_EQ(made->TakeScaled(337, 337), TCanvas::Stretched(a, 337, 337));
  EXPECT_EQ(made->Take(), a);
  EXPECT_FALSE(made->AlsoScale(300, 300));
  EXPECT_EQ(made->TakeScaled(300, 310), TCanvas::Stretched(a, 300, 310));
  EXPECT_EQ(made->TakeScaled(337, 337), TCanvas::Stretched(a, 337, 337));
  EXPECT_EQ(made->TakeFailure(), "");

  trv::PictureJob unqueued([a](std::string&) { return a; }, 384, 384);
  EXPECT_EQ(unqueued.Take(), a);

  auto failed = trv::PictureJob::Start(
      [](std::string& why) {
        why = "bad Huffman code";
        QImage standIn(40, 30, QImage::Format_RGB32);
        standIn.fill(Qt::green);
        return standIn;
      },
      40, 30);
  EXPECT_EQ(failed->Take().pixelColor(20, 15), QColor(Qt::green));
  EXPECT_EQ(failed->TakeFailure(), "bad Huffman code");
  EXPECT_EQ(failed->TakeFailure(), "");

  auto wrong = trv::PictureJob::Start([a](std::string&) { return a; }, 40, 30);
  const QImage black = wrong->Take();
  EXPECT_EQ(black.size(), QSize(40, 30));
  EXPECT_EQ(black.pixelColor(39, 29), QColor(Qt::black));
}

// An image control with a picture still being made knows its size at once (it lays out and tells
// Qt it is opaque without waiting) and paints the same pixels as with the finished picture; a
// picture that fails shows its stand-in and tells why when it is first needed.
TEST_F(PaintTest, APendingPictureIsPaintedAsTheFinishedOne) {
  form->SetBounds(0, 0, 420, 420);
  const QImage a = Noisy(384, 384, 69069u);
  auto place = [&](TImage* image, int left) {
    image->SetParent(form.get());
    image->SetBounds(left, 0, 200, 337);
    image->SetProportional(true);
    image->SetCenter(true);
  };
  auto* finished = new TImage(form.get());
  place(finished, 0);
  finished->Picture().SetImage(a);
  auto* pending = new TImage(form.get());
  place(pending, 210);
  // The maker holds back until the window has been laid out; made before that, somebody waited.
  std::atomic<bool> go{false}, early{false};
  auto job = trv::PictureJob::Start(
      [&](std::string&) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!go && std::chrono::steady_clock::now() < until) {
        }
        early = !go;
        return a;
      },
      384, 384);
  pending->Picture().SetPending(job);
  EXPECT_EQ(pending->Picture().Width(), 384);
  EXPECT_FALSE(pending->Picture().Empty());
  EXPECT_TRUE(pending->Picture().Pending() != nullptr);
  EXPECT_EQ(pending->DestRect().Width(), 200);
  EXPECT_TRUE(pending->Widget()->testAttribute(Qt::WA_OpaquePaintEvent) ==
              finished->Widget()->testAttribute(Qt::WA_OpaquePaintEvent));
  go = true;
  form->Show();
  Application->ProcessMessages();
  EXPECT_FALSE(early);
  const QImage shown = trv::Grab(form.get()).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.copy(210, 0, 200, 337), shown.copy(0, 0, 200, 337));
  EXPECT_EQ(OnScreen(form.get()), shown);
  EXPECT_TRUE(pending->Picture().Pending() == nullptr);
  EXPECT_EQ(pending->Picture().Image(), a);

  std::vector<std::string> failures;
  pending->Picture().OnFailed = [&](const std::string& why) { failures.push_back(why); };
  pending->Picture().SetPending(trv::PictureJob::Start(
      [](std::string& why) {
        why = "Invalid progressive parameters";
        QImage standIn(384, 384, QImage::Format_RGB32);
        standIn.fill(Qt::green);
        return standIn;
      },
      384, 384));
  EXPECT_TRUE(failures.empty());
  Application->ProcessMessages();
  EXPECT_EQ(failures, std::vector<std::string>{"Invalid progressive parameters"});
  EXPECT_EQ(OnScreen(form.get()).pixelColor(310, 168), QColor(Qt::green));
  pending->Picture().Image();
  EXPECT_EQ(failures.size(), 1u);
}
