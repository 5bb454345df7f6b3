#pragma once
// The records a theme is made of (colours, text styles, sizes, shape,
// elevation, motion, sounds, behaviour, glyph tints and overrides) and the
// roles through which widgets ask a theme for a colour, a text style, a
// sound, a radius, an icon or an easing curve, never for literal values.
// The member defaults are the record defaults: a record made without a
// preset. A theme asset itself starts as the Ember preset.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateTypes.h"
#include "UObject/Object.h"
#include "NorvaSettingsCoreUIThemeTypes.generated.h"

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIColorRole : uint8
{
	Backdrop,
	Scrim,
	Surface,
	SurfaceRaised,
	SurfaceSunken,
	Outline,
	OutlineStrong,
	Text,
	TextMuted,
	TextDisabled,
	Accent,
	OnAccent,
	Control,
	Focus,
	FocusFill,
	HoverFill,
	Pending,
	Warning,
	Danger,
	Success,
	KeyCap,
	KeyCapText,
};

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUITextRole : uint8
{
	Display,
	Title,
	Heading,
	Tab,
	Label,
	Value,
	Button,
	Body,
	Caption,
	KeyCap,
};

/** Which of the theme's three fonts a text style uses. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIFontSlot : uint8
{
	Display,
	Primary,
	Mono,
};

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUITextCase : uint8
{
	AsWritten,
	Upper,
};

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUISoundRole : uint8
{
	Navigate,
	Change,
	Accept,
	Back,
	Error,
	Open,
	Close,
	Notify,
};

/** The corner a widget asks for: the shape's radii times the density scale, half the height for Pill, 0 for None. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIRadius : uint8
{
	None,
	Small,
	Medium,
	Large,
	Pill,
};

/** How the focus frame is drawn. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIFocusStyle : uint8
{
	Ring,
	Bar,
	Brackets,
	Fill,
};

/** Easing curves: quadratic and cubic in, out and in-out, and a back-out that overshoots before settling. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIEase : uint8
{
	Linear,
	QuadIn,
	QuadOut,
	QuadInOut,
	CubicIn,
	CubicOut,
	CubicInOut,
	BackOut,
};

/** Spacing scale of themed widgets: Compact 0.9, Standard 1.0, Large 1.3; Auto lets the theme and the layout decide. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIDensity : uint8
{
	Auto,
	Compact,
	Standard,
	Large,
};

/** Whether choice rows show one dot per option. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIOptionDots : uint8
{
	Never,
	TemplateDefault,
	Always,
};

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIGlyphFamily : uint8
{
	KeyboardMouse,
	Xbox,
	PlayStation,
	Nintendo,
	Generic,
};

/** The framework's vector icons; a theme may replace any of them with a brush. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIIcon : uint8
{
	None,
	ChevronLeft,
	ChevronRight,
	ChevronUp,
	ChevronDown,
	Check,
	Close,
	Plus,
	Minus,
	ArrowLeft,
	ArrowRight,
	ArrowUp,
	ArrowDown,
	Dot,
	Info,
	Warning,
	Lock,
	Restart,
	BackArrow,
	Spinner,
	FaceCross,
	FaceCircle,
	FaceSquare,
	FaceTriangle,
	DPadUp,
	DPadDown,
	DPadLeft,
	DPadRight,
	StickUp,
	StickDown,
	StickLeft,
	StickRight,
	StickPress,
	Display,
	Graphics,
	Picture,
	Audio,
	Controls,
	Accessibility,
	Gameplay,
	Camera,
	Interface,
	Language,
	Search,
	Profile,
	Server,
	Processor,
	GraphicsCard,
	VideoMemory,
	Event,
};

/** One linear colour per colour role, in the role's order. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUIColors
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor Backdrop = FLinearColor::Black;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor Scrim = FLinearColor::Black;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor Surface = FLinearColor::Black;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor SurfaceRaised = FLinearColor::Black;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor SurfaceSunken = FLinearColor::Black;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor Outline = FLinearColor::Black;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor OutlineStrong = FLinearColor::White;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor Text = FLinearColor::White;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor TextMuted = FLinearColor::White;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor TextDisabled = FLinearColor(0.5f, 0.5f, 0.5f, 1.f);
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor Accent = FLinearColor::White;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor OnAccent = FLinearColor::Black;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor Control = FLinearColor::White;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor Focus = FLinearColor::White;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor FocusFill = FLinearColor::Black;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor HoverFill = FLinearColor::Black;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor Pending = FLinearColor::White;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor Warning = FLinearColor(1.f, 1.f, 0.f, 1.f);
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor Danger = FLinearColor(1.f, 0.f, 0.f, 1.f);
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor Success = FLinearColor(0.f, 1.f, 0.f, 1.f);
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor KeyCap = FLinearColor::Black;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor KeyCapText = FLinearColor::White;

	/** The role's colour; a value that is not a role gives Text. */
	const FLinearColor& GetColor(ENorvaSettingsCoreUIColorRole Role) const;
	/** Sets the role's colour; a value that is not a role changes nothing. */
	void SetColor(ENorvaSettingsCoreUIColorRole Role, const FLinearColor& Color);
};

USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUITextStyle
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIFontSlot Slot = ENorvaSettingsCoreUIFontSlot::Primary;
	/** Typeface inside the slot's font ("Regular", "Bold" ...). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Typeface = FName("Regular");
	/** Font size at density scale 1. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float Size = 18.f;
	/** Letter spacing in thousandths of an em. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Tracking = 0;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUITextCase Case = ENorvaSettingsCoreUITextCase::AsWritten;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float LineHeight = 1.f;
};

/** One text style per text role, in the role's order. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUITextRoles
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) FNorvaSettingsCoreUITextStyle Display;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FNorvaSettingsCoreUITextStyle Title;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FNorvaSettingsCoreUITextStyle Heading;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FNorvaSettingsCoreUITextStyle Tab;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FNorvaSettingsCoreUITextStyle Label;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FNorvaSettingsCoreUITextStyle Value;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FNorvaSettingsCoreUITextStyle Button;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FNorvaSettingsCoreUITextStyle Body;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FNorvaSettingsCoreUITextStyle Caption;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FNorvaSettingsCoreUITextStyle KeyCap;

	/** The role's style; a value that is not a role gives Body. */
	const FNorvaSettingsCoreUITextStyle& GetStyle(ENorvaSettingsCoreUITextRole Role) const;
	/** Sets the role's style; a value that is not a role changes nothing. */
	void SetStyle(ENorvaSettingsCoreUITextRole Role, const FNorvaSettingsCoreUITextStyle& Style);
};

/** Lengths in Slate units at density 1. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUISizes
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) float Space1 = 4.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float Space2 = 8.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float Space3 = 12.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float Space4 = 16.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float Space5 = 24.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float Space6 = 32.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float Space7 = 48.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float Space8 = 64.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float Space9 = 96.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float RowHeight = 56.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float RowGap = 2.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float ControlHeight = 48.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float GlyphHeight = 32.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float IconSize = 24.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float IconSizeLarge = 40.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float ValueWidth = 380.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float DetailWidth = 440.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float RailWidth = 300.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float CardWidth = 880.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float DrawerWidth = 560.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float DialogWidth = 640.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FVector2D TileSize = FVector2D(300.0, 200.0);
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float TileSummarySize = 14.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float ToastWidth = 420.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FMargin ScreenMargin = FMargin(96.f, 64.f, 96.f, 48.f);
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FMargin CompactScreenMargin = FMargin(40.f, 24.f, 40.f, 20.f);
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FMargin TinyScreenMargin = FMargin(16.f, 12.f, 16.f, 12.f);
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float ContentMaxWidth = 1640.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float MaxLayoutAspect = 2.37f;
};

USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUIShape
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) float RadiusSmall = 4.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float RadiusMedium = 6.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float RadiusLarge = 8.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float HairlineWidth = 1.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float ControlOutlineWidth = 1.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIFocusStyle FocusStyle = ENorvaSettingsCoreUIFocusStyle::Ring;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float FocusWidth = 2.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float FocusGlow = 0.f;
};

USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUIElevation
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor ShadowColor = FLinearColor(0.f, 0.f, 0.f, 0.6f);
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float BackdropBlur = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor BackdropGradientTo = FLinearColor(0.f, 0.f, 0.f, 0.f);
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float BackdropVignette = 0.f;
};

/** Durations in seconds. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUIMotion
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) float MotionScale = 1.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float DurationFast = 0.1f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float DurationStandard = 0.18f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float DurationSlow = 0.28f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIEase EaseEnter = ENorvaSettingsCoreUIEase::CubicOut;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIEase EaseExit = ENorvaSettingsCoreUIEase::CubicIn;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIEase EaseMove = ENorvaSettingsCoreUIEase::CubicInOut;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bOvershoot = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float EnterDistance = 16.f;
};

/** One interface sound per sound role, in the role's order; empty sounds are silent. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUISounds
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) FSlateSound Navigate;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FSlateSound Change;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FSlateSound Accept;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FSlateSound Back;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FSlateSound Error;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FSlateSound Open;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FSlateSound Close;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FSlateSound Notify;

	/** The role's sound; a value that is not a role gives Notify. */
	const FSlateSound& GetSound(ENorvaSettingsCoreUISoundRole Role) const;
};

USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUIBehaviour
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bWrapNavigation = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bHoverMovesFocus = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIOptionDots ShowOptionDots = ENorvaSettingsCoreUIOptionDots::TemplateDefault;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float ToastSeconds = 6.f;
};

/** Face-button colours of gamepad glyphs. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUIGlyphTintColors
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor XboxA = FLinearColor::White;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor XboxB = FLinearColor::White;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor XboxX = FLinearColor::White;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor XboxY = FLinearColor::White;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor PlayStationCross = FLinearColor::White;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor PlayStationCircle = FLinearColor::White;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor PlayStationSquare = FLinearColor::White;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor PlayStationTriangle = FLinearColor::White;
};

/** A replacement label or picture for one key on one glyph family. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUIGlyphOverride
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIGlyphFamily Family = ENorvaSettingsCoreUIGlyphFamily::KeyboardMouse;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FKey Key;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Label;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FSlateBrush Icon;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bRound = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FLinearColor Tint = FLinearColor(0.f, 0.f, 0.f, 0.f);
};
