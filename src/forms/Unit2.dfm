object Form_a_propos: TForm_a_propos
  Left = 400
  Top = 300
  BorderIcons = []
  BorderStyle = bsToolWindow
  Caption = #224' propos de'
  ClientHeight = 178
  ClientWidth = 378
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Icon.Data = 'icons/folvane-32.png'
  KeyPreview = True
  OldCreateOrder = False
  Position = poScreenCenter
  Scaled = False
  OnKeyDown = FormKeyDown
  PixelsPerInch = 96
  TextHeight = 13
  object Bevel1: TBevel
    Left = 0
    Top = 0
    Width = 378
    Height = 178
  end
  object Label1: TLabel
    Left = 159
    Top = 50
    Width = 53
    Height = 13
    Caption = 'Version 1.3'
  end
  object Label3: TLabel
    Left = 51
    Top = 115
    Width = 295
    Height = 13
    Caption = 'Programme && graphismes de Th'#233'o Marchal (www.example.net)'
  end
  object Label5: TLabel
    Left = 71
    Top = 68
    Width = 256
    Height = 13
    Cursor = crHandPoint
    Caption = 'Id'#233'e originale de Vorn Games pour l'#39'association REPA'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsUnderline]
    ParentFont = False
    OnClick = Label2Click
  end
  object Label2: TLabel
    Left = 106
    Top = 84
    Width = 166
    Height = 13
    Caption = '(R'#233'fl'#233'chir Encore, Puis Agir ;-)) )'
  end
  object Image1: TImage
    Left = 80
    Top = 2
    Width = 217
    Height = 48
    Picture.Data = 'titre.png'
    Transparent = True
  end
  object BtFermer: TButton
    Left = 149
    Top = 142
    Width = 75
    Height = 25
    Caption = 'Fermer'
    ModalResult = 2
    TabOrder = 0
  end
end
