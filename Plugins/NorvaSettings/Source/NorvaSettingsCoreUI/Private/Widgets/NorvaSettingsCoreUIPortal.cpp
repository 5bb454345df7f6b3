#include "Widgets/NorvaSettingsCoreUIPortal.h"

#include "Widgets/SBoxWidgets.h"

namespace
{
using FPortalRegistry = TMap<TWeakObjectPtr<const UWidget>, TWeakObjectPtr<UNorvaSettingsCoreUIPortal>>;

/** Which portal shows which widget; made on first use and kept for the process (portals leave it while the program ends). */
FPortalRegistry& Registry()
{
	static FPortalRegistry* Portals = new FPortalRegistry();
	return *Portals;
}

/** The live portal registered for the widget; null when none. */
UNorvaSettingsCoreUIPortal* RegisteredPortal(const UWidget* Widget)
{
	const TWeakObjectPtr<UNorvaSettingsCoreUIPortal>* Portal = Widget ? Registry().Find(TWeakObjectPtr<const UWidget>(Widget)) : nullptr;
	return Portal ? Portal->Get() : nullptr;
}
} // namespace

UNorvaSettingsCoreUIPortal* UNorvaSettingsCoreUIPortal::FindPortalOf(const UWidget* Widget) { return RegisteredPortal(Widget); }

void UNorvaSettingsCoreUIPortal::Detach()
{
	if (Box)
	{
		Box->SetContent(SNullWidget::NullWidget);
	}
	if (Target && RegisteredPortal(Target) == this)
	{
		Registry().Remove(TWeakObjectPtr<const UWidget>(Target));
	}
	Target = nullptr;
}

void UNorvaSettingsCoreUIPortal::SetTarget(UWidget* Widget)
{
	if (Widget == Target)
	{
		return;
	}
	// Built before anything moves, so that the widget's Slate widget exists to be shown.
	const TSharedPtr<SWidget> Shown = Widget && Box ? TSharedPtr<SWidget>(Widget->TakeWidget()) : nullptr;
	Detach();
	if (Widget)
	{
		if (UNorvaSettingsCoreUIPortal* Other = RegisteredPortal(Widget); Other && Other != this)
		{
			Other->Detach();
		}
		Registry().Add(TWeakObjectPtr<const UWidget>(Widget), TWeakObjectPtr<UNorvaSettingsCoreUIPortal>(this));
	}
	Target = Widget;
	if (Box)
	{
		Box->SetContent(Shown ? Shown.ToSharedRef() : SNullWidget::NullWidget);
	}
}

TSharedRef<SWidget> UNorvaSettingsCoreUIPortal::RebuildWidget()
{
	Box = SNew(SBox);
	if (Target)
	{
		UNorvaSettingsCoreUIPortal* Other = RegisteredPortal(Target);
		if (Other && Other != this)
		{
			// Another portal took the widget while this one had no Slate widget.
			Target = nullptr;
		}
		else
		{
			Registry().Add(TWeakObjectPtr<const UWidget>(Target), TWeakObjectPtr<UNorvaSettingsCoreUIPortal>(this));
			Box->SetContent(Target->TakeWidget());
		}
	}
	return Box.ToSharedRef();
}

void UNorvaSettingsCoreUIPortal::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	if (Box)
	{
		Box->SetContent(SNullWidget::NullWidget);
	}
	Box.Reset();
}

void UNorvaSettingsCoreUIPortal::BeginDestroy()
{
	// Entries naming this portal, or widgets or portals that are gone, leave the registry.
	for (auto It = Registry().CreateIterator(); It; ++It)
	{
		const UNorvaSettingsCoreUIPortal* Portal = It.Value().Get();
		if (Portal == this || !Portal || !It.Key().IsValid())
		{
			It.RemoveCurrent();
		}
	}
	Registry().Compact();
	Super::BeginDestroy();
}
