/*
 * Builds the showcase's catalog of cards from the sources that products name, and answers
 * questions about events and values by asking those sources in turn. EnsureCardSources creates the
 * sources on first need, lets them fill Catalog, relays their change signal and starts them. The
 * base source answers with nothing, so a subclass overrides just what it knows. StopCardSources
 * ends the sources but leaves Catalog and the created flag to its caller, and AddPlayerObjects
 * passes what the sources offer for a player to Watch.
 */
#include "Events/NorvaLabCardSource.h"

#include "Events/NorvaLabEventSubsystem.h"
#include "Products/NorvaLabProduct.h"
#include "Products/NorvaLabProductSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "NorvaLabFunctions.h"

// ---------------------------------------------------------------------------
// The base source answers nothing.

void UNorvaLabCardSource::Start() {}

void UNorvaLabCardSource::Stop() {}

void UNorvaLabCardSource::AddPlayerObjects(ULocalPlayer*, TArray<UObject*>&) {}

void UNorvaLabCardSource::AddCards(TArray<FNorvaLabCard>&) {}

bool UNorvaLabCardSource::GetEventNotes(const FNorvaLabEventRecord&, FNorvaLabCardNotes&) const { return false; }

bool UNorvaLabCardSource::IsValueChangeEvent(const FNorvaLabEventRecord&) const { return false; }

bool UNorvaLabCardSource::GetValueNode(ULocalPlayer*, FNorvaLabValueNode&) const { return false; }

// An empty text passes the question on: the subsystem uses its own hint when no source has one.
FText UNorvaLabCardSource::GetEventsHint() const { return FText(); }

FText UNorvaLabCardSource::GetValueHint() const { return FText(); }

// ---------------------------------------------------------------------------
// The catalog

const FNorvaLabCardPin* FNorvaLabCard::FindPin(FName PinName) const
{
	return Pins.FindByPredicate([PinName](const FNorvaLabCardPin& Pin) { return Pin.Name == PinName; });
}

// Owner and Member together identify a card, so the catalog holds one card per pair as long as
// cards are added through here. Sources run in product order, which decides whose texts win.
void NorvaLabCardCatalog::AddCard(TArray<FNorvaLabCard>& Catalog, FNorvaLabCard&& Card)
{
	for (FNorvaLabCard& Existing : Catalog)
	{
		if (Existing.Owner == Card.Owner && Existing.Member == Card.Member)
		{
			// A later source explains the same member: its texts win, the card keeps its place.
			Existing.Kind = Card.Kind;
			Existing.Title = MoveTemp(Card.Title);
			Existing.Category = MoveTemp(Card.Category);
			Existing.Tooltip = MoveTemp(Card.Tooltip);
			Existing.Way = MoveTemp(Card.Way);
			Existing.CppLine = MoveTemp(Card.CppLine);
			Existing.Pins = MoveTemp(Card.Pins);
			return;
		}
	}
	Catalog.Add(MoveTemp(Card));
}

FText NorvaLabCardCatalog::GetPinFamilyText(ENorvaLabPinFamily Family)
{
	switch (Family)
	{
	case ENorvaLabPinFamily::Exec: return NSLOCTEXT("NorvaLabCardCatalog", "Exec", "Execution");
	case ENorvaLabPinFamily::Boolean: return NSLOCTEXT("NorvaLabCardCatalog", "Boolean", "Boolean");
	case ENorvaLabPinFamily::Integer: return NSLOCTEXT("NorvaLabCardCatalog", "Integer", "Integer");
	case ENorvaLabPinFamily::Float: return NSLOCTEXT("NorvaLabCardCatalog", "Float", "Float");
	case ENorvaLabPinFamily::String: return NSLOCTEXT("NorvaLabCardCatalog", "String", "String");
	case ENorvaLabPinFamily::Text: return NSLOCTEXT("NorvaLabCardCatalog", "Text", "Text");
	case ENorvaLabPinFamily::Name: return NSLOCTEXT("NorvaLabCardCatalog", "Name", "Name");
	case ENorvaLabPinFamily::Struct: return NSLOCTEXT("NorvaLabCardCatalog", "Struct", "Structure");
	case ENorvaLabPinFamily::Object: return NSLOCTEXT("NorvaLabCardCatalog", "Object", "Object");
	default: return NSLOCTEXT("NorvaLabCardCatalog", "Delegate", "Delegate");
	}
}

FText NorvaLabCardCatalog::GetPinDisplayName(FName Name)
{
	const FString Plain = Name.ToString();
	// A lone b or a word such as bar has no boolean prefix: it takes a capital after the b.
	// bShowHints becomes "Show Hints", while bar becomes "Bar".
	const bool bLooksBoolean = Plain.Len() > 1 && Plain[0] == 'b' && Plain[1] >= 'A' && Plain[1] <= 'Z';
	return FText::FromString(FName::NameToDisplayString(Plain, bLooksBoolean));
}

// ---------------------------------------------------------------------------
// The event subsystem's side

void UNorvaLabEventSubsystem::EnsureCardSources()
{
	if (bCardSourcesCreated)
	{
		return;
	}
	// Set before the work begins, so a source that queries the subsystem while it is being created
	// does not start a second round. It stays set when there is no product subsystem;
	// HandleProductsChanged clears it for a rebuild.
	bCardSourcesCreated = true;
	const UGameInstance* GameInstance = GetGameInstance();
	const UNorvaLabProductSubsystem* Products = GameInstance ? GameInstance->GetSubsystem<UNorvaLabProductSubsystem>() : nullptr;
	if (!Products)
	{
		return;
	}
	for (const UNorvaLabProduct* Product : Products->GetProducts())
	{
		UClass* SourceClass = Product->GetCardSourceClass().Get();
		// A product may have no source class, an abstract class cannot be instantiated, and a
		// class of another kind would not fit the NewObject call below.
		if (!SourceClass || !SourceClass->IsChildOf(UNorvaLabCardSource::StaticClass()) || SourceClass->HasAnyClassFlags(CLASS_Abstract))
		{
			continue;
		}
		UNorvaLabCardSource* Source = NewObject<UNorvaLabCardSource>(this, SourceClass);
		Source->AddCards(Catalog);
		// Weak on the subsystem, so a source that outlives it does not call into a destroyed
		// object. StopCardSources removes the link by that same object.
		Source->OnCardsChanged.AddWeakLambda(this, [this] { OnCardsChanged.Broadcast(); });
		CardSources.Add(Source);
		Source->Start();
	}
}

const TArray<TObjectPtr<UNorvaLabCardSource>>& UNorvaLabEventSubsystem::GetCardSources()
{
	EnsureCardSources();
	return CardSources;
}

void UNorvaLabEventSubsystem::AddPlayerObjects(ULocalPlayer* LocalPlayer)
{
	const int32 Index = NorvaLab::GetLocalPlayerIndex(LocalPlayer);
	EnsureCardSources();
	// A copy: a source may change the set of sources while it answers.
	const TArray<TObjectPtr<UNorvaLabCardSource>> Sources = CardSources;
	for (UNorvaLabCardSource* Source : Sources)
	{
		if (!Source)
		{
			continue;
		}
		TArray<UObject*> Objects;
		Source->AddPlayerObjects(LocalPlayer, Objects);
		for (UObject* Object : Objects)
		{
			// Watch ignores an object that already has listeners, so running this again for the
			// same player does not double them.
			Watch(Object, Index);
		}
	}
}

void UNorvaLabEventSubsystem::StopCardSources()
{
	// Emptied before the first Stop, so a source that queries the subsystem while stopping finds
	// no sources; the created flag is still set then and keeps new ones from being made.
	const TArray<TObjectPtr<UNorvaLabCardSource>> Sources = MoveTemp(CardSources);
	CardSources.Reset();
	for (UNorvaLabCardSource* Source : Sources)
	{
		if (Source)
		{
			Source->Stop();
			Source->OnCardsChanged.RemoveAll(this);
		}
	}
}

// The pointer leads into Catalog, so use it at once: a later card or a products change can move or
// drop the entry.
const FNorvaLabCard* UNorvaLabEventSubsystem::FindCard(FName Owner, FName Member)
{
	EnsureCardSources();
	return Catalog.FindByPredicate([Owner, Member](const FNorvaLabCard& Card) { return Card.Owner == Owner && Card.Member == Member; });
}

FText UNorvaLabEventSubsystem::GetRecordTitle(const FNorvaLabEventRecord& Record)
{
	const FNorvaLabCard* Card = FindCard(Record.Owner, Record.Member);
	if (Card && !Card->Title.IsEmpty())
	{
		return Card->Title;
	}
	return NorvaLabCardCatalog::GetPinDisplayName(Record.Member);
}

// Sources answer in the order they were created and the first true wins. Use OutNotes just when
// this returns true.
bool UNorvaLabEventSubsystem::GetEventNotes(const FNorvaLabEventRecord& Record, FNorvaLabCardNotes& OutNotes)
{
	for (const UNorvaLabCardSource* Source : GetCardSources())
	{
		if (Source && Source->GetEventNotes(Record, OutNotes))
		{
			return true;
		}
	}
	return false;
}

bool UNorvaLabEventSubsystem::GetValueNode(ULocalPlayer* LocalPlayer, FNorvaLabValueNode& OutNode)
{
	for (const UNorvaLabCardSource* Source : GetCardSources())
	{
		if (Source && Source->GetValueNode(LocalPlayer, OutNode))
		{
			return true;
		}
	}
	return false;
}

FText UNorvaLabEventSubsystem::GetEventsHint()
{
	for (const UNorvaLabCardSource* Source : GetCardSources())
	{
		if (Source)
		{
			FText Hint = Source->GetEventsHint();
			if (!Hint.IsEmpty())
			{
				return Hint;
			}
		}
	}
	return NSLOCTEXT("NorvaLabEventSubsystem", "EventsHint", "Make a change to see the event it fires.");
}

FText UNorvaLabEventSubsystem::GetValueHint()
{
	for (const UNorvaLabCardSource* Source : GetCardSources())
	{
		if (Source)
		{
			FText Hint = Source->GetValueHint();
			if (!Hint.IsEmpty())
			{
				return Hint;
			}
		}
	}
	return NSLOCTEXT("NorvaLabEventSubsystem", "ValueHint", "Focus an item to see the value it reads.");
}
