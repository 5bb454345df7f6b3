/*
 * Fills the catalog from two sources that both describe Settings.OnChanged with different texts,
 * so a test can tell whose card it is looking at.
 */
#include "NorvaLabTestTypes.h"

void UNorvaLabTestCardSourceA::AddCards(TArray<FNorvaLabCard>& Catalog)
{
	TArray<FNorvaLabCardPin> Pins;
	Pins.Add(FNorvaLabCardPin("bDone", ENorvaLabPinFamily::Boolean, false));
	// Pins is given away here, so the next card passes an empty list of its own.
	NorvaLabCardCatalog::AddCard(Catalog, FNorvaLabCard("Settings", "OnChanged", ENorvaLabCardKind::Event, INVTEXT("Changed (A)"), INVTEXT("A"),
											  INVTEXT("From A."), INVTEXT("A's way"), TEXT("A()"), MoveTemp(Pins)));
	NorvaLabCardCatalog::AddCard(Catalog, FNorvaLabCard("Settings", "Apply", ENorvaLabCardKind::Call, INVTEXT("Apply"), INVTEXT("A"), INVTEXT("From A."),
											  INVTEXT("A's way"), TEXT("Apply()"), {}));
}

void UNorvaLabTestCardSourceB::AddCards(TArray<FNorvaLabCard>& Catalog)
{
	NorvaLabCardCatalog::AddCard(Catalog, FNorvaLabCard("Settings", "OnChanged", ENorvaLabCardKind::Event, INVTEXT("Changed (B)"), INVTEXT("B"),
											  INVTEXT("From B."), INVTEXT("B's way"), TEXT("B()"), {}));
	// Has an owner and a member but no title, for whatever must cope with a card lacking one.
	NorvaLabCardCatalog::AddCard(Catalog, FNorvaLabCard("Settings", "Untitled", ENorvaLabCardKind::Pure, FText(), INVTEXT("B"), FText(), FText(), TEXT(""), {}));
}
