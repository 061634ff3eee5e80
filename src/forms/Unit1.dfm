object Form1: TForm1
  Left = 335
  Top = 105
  BorderIcons = [biSystemMenu]
  BorderStyle = bsToolWindow
  Caption = 'FOLVANE 1.3'
  ClientHeight = 501
  ClientWidth = 331
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Icon.Data = 'icons/folvane-32.png'
  Menu = MainMenu1
  OldCreateOrder = False
  Position = poScreenCenter
  KeyPreview = True
  ShowHint = True
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 39
    Top = 464
    Width = 252
    Height = 26
    Caption = 'Programme r'#233'alis'#233' par Th'#233'o Marchal avec l'#39'accord de '
    WordWrap = True
  end
  object Image1: TImage
    Left = 58
    Top = 4
    Width = 217
    Height = 48
    AccessibleName = 'Voir la solution'
    Hint = 'cliquer pour voir la solution (= fin du jeu)'
    Picture.Data = 'titre.png'
    Transparent = True
    OnClick = Image1Click
  end
  object Shape1: TShape
    Tag = 0
    Left = 35
    Top = 415
    Width = 38
    Height = 38
    Hint = 'cliquer sur les pi'#232'ces pour changer la couleur'
    Shape = stCircle
    OnMouseDown = Shape1MouseDown
  end
  object Shape2: TShape
    Tag = 1
    Left = 86
    Top = 415
    Width = 38
    Height = 38
    Hint = 'cliquer sur les pi'#232'ces pour changer la couleur'
    Shape = stCircle
    OnMouseDown = Shape1MouseDown
  end
  object Shape3: TShape
    Tag = 2
    Left = 136
    Top = 415
    Width = 38
    Height = 38
    Hint = 'cliquer sur les pi'#232'ces pour changer la couleur'
    Shape = stCircle
    OnMouseDown = Shape1MouseDown
  end
  object Shape4: TShape
    Tag = 3
    Left = 188
    Top = 415
    Width = 38
    Height = 38
    Hint = 'cliquer sur les pi'#232'ces pour changer la couleur'
    Shape = stCircle
    OnMouseDown = Shape1MouseDown
  end
  object Image2: TImage
    Left = 32
    Top = 88
    Width = 265
    Height = 33
    Picture.Data = 'entete.png'
  end
  object Label2: TLabel
    Left = 70
    Top = 89
    Width = 14
    Height = 23
    Caption = 'A'
    Font.Charset = ANSI_CHARSET
    Font.Color = clWindowText
    Font.Height = -19
    Font.Name = 'Arial'
    Font.Style = [fsBold, fsItalic]
    ParentFont = False
    Transparent = True
  end
  object Label3: TLabel
    Left = 110
    Top = 89
    Width = 13
    Height = 23
    Caption = 'B'
    Font.Charset = ANSI_CHARSET
    Font.Color = clWindowText
    Font.Height = -19
    Font.Name = 'Arial'
    Font.Style = [fsBold, fsItalic]
    ParentFont = False
    Transparent = True
  end
  object Label4: TLabel
    Left = 150
    Top = 89
    Width = 14
    Height = 23
    Caption = 'C'
    Font.Charset = ANSI_CHARSET
    Font.Color = clWindowText
    Font.Height = -19
    Font.Name = 'Arial'
    Font.Style = [fsBold, fsItalic]
    ParentFont = False
    Transparent = True
  end
  object Label5: TLabel
    Left = 193
    Top = 89
    Width = 14
    Height = 23
    Caption = 'D'
    Font.Charset = ANSI_CHARSET
    Font.Color = clWindowText
    Font.Height = -19
    Font.Name = 'Arial'
    Font.Style = [fsBold, fsItalic]
    ParentFont = False
    Transparent = True
  end
  object Label6: TLabel
    Left = 232
    Top = 93
    Width = 45
    Height = 17
    Caption = 'Valeur'
    Font.Charset = ANSI_CHARSET
    Font.Color = clWindowText
    Font.Height = -15
    Font.Name = 'Arial'
    Font.Style = [fsBold, fsItalic]
    ParentFont = False
    Transparent = True
  end
  object Label7: TLabel
    Left = 54
    Top = 477
    Width = 61
    Height = 13
    Cursor = crHandPoint
    Caption = 'Vorn Games'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsUnderline]
    ParentFont = False
    OnClick = Label7Click
  end
  object Image3: TImage
    Left = 239
    Top = 416
    Width = 62
    Height = 36
    AccessibleName = 'Valider'
    AutoSize = True
    Picture.Data = 'valider.png'
    Transparent = True
    OnClick = BtValiderClick
  end
  object Image4: TImage
    Left = 127
    Top = 56
    Width = 73
    Height = 26
    AccessibleName = 'Nouvelle partie'
    Hint = 'Nouvelle partie'
    AutoSize = True
    Picture.Data = 'nouvelle.png'
    Transparent = True
    OnClick = Nouvellepartie1Click
  end
  object ListBox1: TListBox
    Left = 32
    Top = 111
    Width = 265
    Height = 298
    AccessibleName = 'Historique'
    Style = lbOwnerDrawVariable
    Color = clBtnFace
    ExtendedSelect = False
    IntegralHeight = True
    ItemHeight = 24
    TabOrder = 0
    OnDrawItem = ListBox1DrawItem
  end
  object MainMenu1: TMainMenu
    Left = 8
    Top = 8
    object Fichier1: TMenuItem
      Caption = '&Fichier'
      object Nouvellepartie1: TMenuItem
        Caption = 'Nouvelle partie'
        OnClick = Nouvellepartie1Click
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Quitter1: TMenuItem
        Caption = '&Quitter'
        OnClick = Quitter1Click
      end
    end
    object Rgledujeu1: TMenuItem
      Caption = 'R'#232'gle du jeu'
      OnClick = Rgledujeu1Click
    end
    object Apropos1: TMenuItem
      Caption = 'A propos'
      OnClick = Apropos1Click
    end
  end
end
