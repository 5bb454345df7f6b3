#pragma once
// The base of the layout templates of category screens. A template holds
// up to eight named slots ("Backdrop", "Header", "Navigation", "Content",
// "Detail", "Footer", "Preview", "Keyboard") that the screen fills with its
// parts; it places them for the context it is given (measured area, levels,
// touch, typing, keyboard), moving parts through portals rather than
// rebuilding them, and answers the traits the screen follows. Built-in
// templates build their trees in code; a game's template designs its own
// tree with the same slot names and may adjust the traits from script.

#include "CoreMinimal.h"
#include "Layout/SlateRect.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsCoreUITemplate.generated.h"

class UHorizontalBox;
class UNamedSlot;
class UNorvaSettingsCoreUIPortal;
class UNorvaSettingsCoreUIRegion;
class UNorvaSettingsCoreUIShelf;
class UOverlay;
class USafeZone;
class USizeBox;
class UVerticalBox;

UCLASS(Abstract)
class UNorvaSettingsCoreUITemplate : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUITemplate();

	/** The layout's id ("Tabs", "Rail" ...); none in the base. */
	UFUNCTION(BlueprintPure)
	virtual FName GetLayoutId() const;

	/** The layout's own traits for the context, then a script's adjustment of them. */
	FNorvaSettingsCoreUITemplateTraits GetTraits(const FNorvaSettingsCoreUITemplateContext& InContext) const;
	/** Stores the context and lays the template out for it; then tells scripts. */
	void SetContext(const FNorvaSettingsCoreUITemplateContext& InContext);
	const FNorvaSettingsCoreUITemplateContext& GetContext() const { return Context; }
	/** The content of the named slot (a portal's target when it holds a portal); none without such a slot. */
	UWidget* FindSlotContent(FName Name) const;
	/** The tree has a named slot of that name. */
	bool HasNamedSlot(FName Name) const;
	/** The on-screen keyboard sits beside the content. */
	bool IsKeyboardBeside() const;

	virtual ENorvaSettingsCoreUIDensity GetPreferredDensity() const { return ENorvaSettingsCoreUIDensity::Standard; }
	/** Where the screen's content lies, in layout units (left, top, right, bottom); unset when it covers the screen. */
	virtual TOptional<FSlateRect> GetContentRect() const { return TOptional<FSlateRect>(); }
	/** The widgets whose rectangles count as the screen's parts. */
	virtual void CollectPartWidgets(TArray<UWidget*>& /*OutWidgets*/) const {}
	/** Fades the template in and lifts it into place. */
	virtual void PlayEnterAnimation();
	/** Motion of a page change: Direction +1 forward, -1 back. */
	virtual void PlayPageChange(int32 /*Direction*/) {}

	bool Initialize() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

protected:
	/** A script's adjustment of the layout's traits; the native body keeps them. */
	UFUNCTION(BlueprintNativeEvent)
	FNorvaSettingsCoreUITemplateTraits ReceiveGetTraits(const FNorvaSettingsCoreUITemplateContext& InContext,
		const FNorvaSettingsCoreUITemplateTraits& Traits) const;
	virtual FNorvaSettingsCoreUITemplateTraits ReceiveGetTraits_Implementation(const FNorvaSettingsCoreUITemplateContext& /*InContext*/,
		const FNorvaSettingsCoreUITemplateTraits& Traits) const
	{
		return Traits;
	}
	/** Tells scripts that the template was laid out for a new context. */
	UFUNCTION(BlueprintImplementableEvent)
	void ReceiveArrange(const FNorvaSettingsCoreUITemplateContext& InContext);

	/** The layout's own traits; built-in placement reads these, not a script's. */
	virtual FNorvaSettingsCoreUITemplateTraits MakeDefaultTraits(const FNorvaSettingsCoreUITemplateContext& /*InContext*/) const
	{
		return FNorvaSettingsCoreUITemplateTraits();
	}
	/** Places the layout's parts for the context. */
	virtual void ArrangeParts(const FNorvaSettingsCoreUITemplateContext& /*InContext*/, const FNorvaSettingsCoreUIThemeView& /*View*/) {}

	/** The root overlay with backdrop slot, safe zone, region and shelf; returns the region for the body. */
	UNorvaSettingsCoreUIRegion* BuildRootTree();
	/** BuildRootTree with an overlay of the name as the region's content; returns the overlay. */
	UOverlay* BuildBody(FName BodyName);
	/** A size box of the name in the body, centred across and filling it from top to bottom. */
	USizeBox* AddCentredBox(UOverlay* Body, FName BoxName);
	/** A named slot of the name, self-hit-test invisible, kept in its field. */
	UNamedSlot* MakeSlot(FName Name);
	/** Makes the slot when missing and parks it on the shelf; portals show it. */
	UNamedSlot* ShelveSlot(FName Name);
	/** A portal of the name inside the holder, showing Target. */
	UNorvaSettingsCoreUIPortal* MakePortal(USizeBox* Holder, UWidget* Target);
	/** The keyboard's place under the content, at the end of Column. */
	void AddKeyboardUnder(UVerticalBox* Column);
	/** The keyboard's place beside the content, at the end of Row. */
	void AddKeyboardBeside(UHorizontalBox* Row);

	/** The area has been measured (positive on both axes). */
	static bool IsMeasured(const FNorvaSettingsCoreUIArea& Area);
	/** The theme's screen margin for the area's size classes. */
	static FMargin GetScreenMargin(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View);
	/** Either size class is Tiny. */
	static bool IsTinyArea(const FNorvaSettingsCoreUIArea& Area);

	UPROPERTY(Transient) UNamedSlot* BackdropSlot = nullptr;
	UPROPERTY(Transient) UNamedSlot* HeaderSlot = nullptr;
	UPROPERTY(Transient) UNamedSlot* NavigationSlot = nullptr;
	UPROPERTY(Transient) UNamedSlot* ContentSlot = nullptr;
	UPROPERTY(Transient) UNamedSlot* DetailSlot = nullptr;
	UPROPERTY(Transient) UNamedSlot* FooterSlot = nullptr;
	UPROPERTY(Transient) UNamedSlot* PreviewSlot = nullptr;
	UPROPERTY(Transient) UNamedSlot* KeyboardSlot = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIRegion* RegionBox = nullptr;
	UPROPERTY(Transient) USafeZone* SafeZone = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIShelf* SlotShelf = nullptr;

	FNorvaSettingsCoreUITemplateContext Context;
	/** The widget hidden while the player types, and its visibility before. */
	TWeakObjectPtr<UWidget> CollapsedWidget;
	ESlateVisibility CollapsedVisibility = ESlateVisibility::SelfHitTestInvisible;

private:
	void Arrange(const FNorvaSettingsCoreUIThemeView& View);
	void PlaceKeyboard(const FNorvaSettingsCoreUIThemeView& View);
	void ApplyBackdrop();
	/** The field that keeps the slot of that name; null for other names. */
	UNamedSlot** FindSlotField(FName Name);

	UPROPERTY(Transient) USizeBox* KeyboardUnderHolder = nullptr;
	UPROPERTY(Transient) USizeBox* KeyboardBesideHolder = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* KeyboardUnderPortal = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIPortal* KeyboardBesidePortal = nullptr;
};

namespace NorvaSettingsCoreUI
{
/** Sets the padding of the widget's slot in a vertical box, horizontal box or overlay; nothing otherwise. */
void SetSlotPadding(UWidget* Widget, const FMargin& Padding);

/**
 * The template class of a layout id: a class of Template Classes when it
 * loads and is a template (one that does not is reported, every time), else
 * the built-in class; ids that are not built in give the Tabs template.
 */
TSubclassOf<UNorvaSettingsCoreUITemplate> ResolveTemplateClass(FName LayoutId);

/** "Tabs", "Side Rail", "Centered Panel", "Couch Hub", "Side Drawer"; any other id as its own text. */
FText GetLayoutDisplayName(FName LayoutId);
} // namespace NorvaSettingsCoreUI
